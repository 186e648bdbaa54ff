// The file cache: one read per name, copies of the record, removal, and the exit hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glint/director.h"
#include "kx_resource_cache.h"
#include "sheets_fixture.h"

namespace {

// This fixture lets each case write its own files and leave entries behind, because the tear-down
// proves that ending the director empties the cache.
class ResourceCacheTest : public SheetsTest {
  protected:
    void TearDown() override {
        // The director's end runs the exit hook that frees the cache.
        glint::Director::instance().reset();
        // The check must follow the director's reset, since that reset is what clears the entries.
        EXPECT_TRUE(kx_get_all_resource_file_cache().empty());
        SheetsTest::TearDown();
    }
    // The string is built from the stored length, so zero bytes inside the data survive. A null
    // data pointer gives "(null)", which keeps a missing file apart from an empty one.
    static std::string bytesOf(const KXFileCache& e) {
        return e.data ? std::string(reinterpret_cast<const char*>(e.data), size_t(e.length))
                      : "(null)";
    }
};

TEST_F(ResourceCacheTest, FileIsReadOnceAndServedFromMemoryUntilRemoved) {
    // The explicit length of 3 is needed because the leading zero byte would otherwise end the
    // literal at once.
    writeFile("b.bin", std::string("\0b1", 3));
    KXFileCache first = kx_get_resource_file_cache("b.bin");
    EXPECT_EQ(first.name, "b.bin");
    EXPECT_EQ(bytesOf(first), std::string("\0b1", 3));
    // This reads one byte past the counted length, so the buffer must hold length + 1 bytes with a
    // zero last.
    EXPECT_EQ(first.data[first.length], 0) << "text files can be read as C strings";

    writeFile("b.bin", "changed");
    KXFileCache again = kx_get_resource_file_cache("b.bin");
    // Equal pointers show that both records share the cache's one buffer, so the rewritten file
    // goes unnoticed. A record's data must not be read once its entry has been removed.
    EXPECT_EQ(again.data, first.data);
    EXPECT_EQ(bytesOf(again), std::string("\0b1", 3));

    // Removing an unknown or null name must leave the one existing entry alone.
    kx_remove_resource_file_cache("not-cached.bin");
    kx_remove_resource_file_cache(nullptr);
    EXPECT_EQ(kx_get_all_resource_file_cache().size(), 1u);

    kx_remove_resource_file_cache("b.bin");
    EXPECT_TRUE(kx_get_all_resource_file_cache().empty());
    EXPECT_EQ(bytesOf(kx_get_resource_file_cache("b.bin")), "changed");
}

TEST_F(ResourceCacheTest, MissingFileIsNotCachedSoItCanAppearLater) {
    KXFileCache missing = kx_get_resource_file_cache("later.txt");
    EXPECT_EQ(missing.data, nullptr);
    EXPECT_EQ(missing.length, 0);
    EXPECT_TRUE(kx_get_all_resource_file_cache().empty());
    writeFile("later.txt", "here");
    EXPECT_EQ(bytesOf(kx_get_resource_file_cache("later.txt")), "here");
    EXPECT_EQ(kx_get_resource_file_cache(nullptr).data, nullptr);
}

TEST_F(ResourceCacheTest, AllEntriesComeInNameOrder) {
    // The names are written out of order so that sorted output cannot come from insertion order.
    // The empty file must come back as "" and not "(null)", so it is cached with a data pointer
    // that is not null.
    for (const char* name : {"c.txt", "a.txt", "empty.txt", "b.txt"}) {
        writeFile(name, name == std::string("empty.txt") ? "" : name);
        kx_get_resource_file_cache(name);
    }
    std::vector<std::string> names, contents;
    for (const KXFileCache& e : kx_get_all_resource_file_cache()) {
        names.push_back(e.name);
        contents.push_back(bytesOf(e));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "empty.txt"}));
    EXPECT_EQ(contents, (std::vector<std::string>{"a.txt", "b.txt", "c.txt", ""}));
}

}  // namespace
