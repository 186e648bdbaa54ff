/*
 * Checks how file names are resolved against search paths, how whole files are read under a size
 * cap, and how a file is replaced in one step. Tests that touch the shared FileUtils go through a
 * fixture that saves its search paths and puts them back; the FilePaths tests call free functions
 * and need no such care. Real files are made in temporary folders, and kSpecialFiles feeds the
 * same awkward paths to both the reader and the writer. The two differ on symbolic links: the
 * reader follows them, the writer refuses to replace them.
 */
#include "glint/file_utils.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

using glint::FileUtils;
using glint_test::readFile;
using glint_test::TempDir;
using glint_test::writeFile;

namespace {

// Restores the shared instance's search paths so tests do not leak into each other.
class FileUtilsTest : public ::testing::Test {
  protected:
    // Saved before each test body and restored after it, also when an ASSERT ends the body early.
    void SetUp() override { saved_ = FileUtils::shared().searchPaths(); }
    void TearDown() override { FileUtils::shared().setSearchPaths(saved_); }
    FileUtils& files = FileUtils::shared();

  private:
    std::vector<std::string> saved_;
};

TEST_F(FileUtilsTest, ResolvesAgainstSearchPathsInOrder) {
    TempDir dir;
    writeFile(dir.file("low/both.txt"), "low");
    writeFile(dir.file("high/both.txt"), "high");
    writeFile(dir.file("low/only-low.txt"), "x");
    // Both folders hold both.txt, so the answer shows the order: the first listed folder wins,
    // until "high" is moved to the front below.
    files.setSearchPaths({dir.file("low"), dir.file("high")});

    EXPECT_EQ(files.fullPathForName("both.txt"), dir.file("low/both.txt"));
    EXPECT_EQ(files.fullPathForName("only-low.txt"), dir.file("low/only-low.txt"));
    files.addSearchPath(dir.file("high"), /*front=*/true);
    EXPECT_EQ(*files.readString("both.txt"), "high");

    // Not found anywhere: the name itself, so the caller's open fails with the name it gave.
    EXPECT_EQ(files.fullPathForName("missing.txt"), "missing.txt");
    EXPECT_FALSE(files.fileExists("missing.txt"));
    // A directory of that name is not a file.
    writeFile(dir.file("low/sub/inner.txt"), "in");
    EXPECT_FALSE(files.fileExists("sub"));
    EXPECT_TRUE(files.fileExists("sub/inner.txt"));
    // Absolute names are used as they are.
    EXPECT_EQ(files.fullPathForName(dir.file("high/both.txt")), dir.file("high/both.txt"));
}

TEST_F(FileUtilsTest, AFolderAddedAgainIsSearchedOnce) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, bool>> added;  // path, at the front
        std::vector<std::string> searched;
    };
    // Paths are kept with a trailing slash, so "/a" and "/a/" count as one folder. Adding at the
    // front moves a known folder: from {"/b/", "/a/"}, adding "/a" in front gives {"/a/", "/b/"}.
    const Case cases[] = {
        {"the same folder at every session",
         {{"/a", false}, {"/a", false}, {"/a/", false}},
         {"/b/", "/a/"}},
        {"an earlier folder again at the end", {{"/b", false}}, {"/b/"}},
        {"an earlier folder brought to the front", {{"/a", false}, {"/a", true}}, {"/a/", "/b/"}},
        {"the front one again", {{"/b", true}, {"/b", true}}, {"/b/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Setting the list anew gives each case the same single starting folder, whatever the case
        // before it added.
        files.setSearchPaths({"/b"});
        for (const auto& [path, front] : c.added) files.addSearchPath(path, front);
        EXPECT_EQ(files.searchPaths(), c.searched);
    }
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndReportsFailures) {
    TempDir dir;
    // The explicit length keeps all 4 bytes; built from the literal alone, the string would end at
    // the zero byte after 'a'.
    std::string binary("a\0b\xff", 4);
    writeFile(dir.file("bin"), binary);
    files.setSearchPaths({dir.path()});

    auto bytes = files.readBytes("bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), binary);
    writeFile(dir.file("empty"), "");
    // An empty file is a success with no bytes, distinct from the empty optional that reports a
    // failure.
    EXPECT_TRUE(files.readBytes("empty")->empty());

    std::string error;
    EXPECT_FALSE(files.readBytes("nope", &error));
    EXPECT_NE(error.find("nope"), std::string::npos);
    // A folder can often be opened like a file, yet reading it must count as a failure and not as
    // an empty result.
    EXPECT_FALSE(glint::readFileBytes(dir.path(), &error));
    EXPECT_FALSE(files.readBytes("", &error));
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndJoinsRelativeNames) {
    TempDir dir;
    files.setWritablePath(dir.file("deep/er"));
    // The path comes back with a trailing slash, so a relative name can simply be appended; an
    // absolute name is returned unchanged.
    EXPECT_EQ(files.writablePath(), dir.file("deep/er/"));
    struct stat st;
    EXPECT_EQ(::stat(dir.file("deep/er").c_str(), &st), 0);
    EXPECT_EQ(files.writablePathFor("save.dat"), dir.file("deep/er/save.dat"));
    EXPECT_EQ(files.writablePathFor("/abs/x"), "/abs/x");
}

TEST(FilePaths, PureHelpers) {
    struct Case {
        const char* path;
        const char* ext;
        const char* replaced;
    } cases[] = {
        {"sheets/map2.plist", ".png", "sheets/map2.png"},
        {"a.b/c.d.plist", ".png", "a.b/c.d.png"},
        {"dir.v2/sheet", ".png", "dir.v2/sheet.png"},  // the dot belongs to the directory
        {"noext", ".png", "noext.png"},
        {"dir/.hidden", ".png", "dir/.hidden.png"},
    };
    // Only the last dot of the last path component starts an extension, and a dot that begins the
    // name does not: "c.d.plist" loses ".plist", while ".hidden" keeps its whole name and gains
    // ".png".
    for (const auto& c : cases)
        EXPECT_EQ(glint::replaceExtension(c.path, c.ext), c.replaced) << c.path;

    EXPECT_EQ(glint::directoryOf("/x/y/z.plist"), "/x/y/");
    EXPECT_EQ(glint::directoryOf("z.plist"), "");
    // The second name is placed in the folder of the first path, unless it is absolute and stands
    // for itself.
    EXPECT_EQ(glint::pathRelativeTo("/assets/font/d-32.fnt", "d-32.png"), "/assets/font/d-32.png");
    EXPECT_EQ(glint::pathRelativeTo("1.plist", "1.png"), "1.png");
    EXPECT_EQ(glint::pathRelativeTo("/a/1.plist", "/tex/1.png"), "/tex/1.png");
}

// What can stand at a path besides a regular file: each made in `dir` under `name`.
struct SpecialFile {
    const char* what;
    // Creates the object and returns its path. A plain function pointer suffices because the
    // lambdas in the table capture nothing.
    std::string (*make)(const TempDir& dir);
};

const SpecialFile kSpecialFiles[] = {
    {"a FIFO without a writer",
     [](const TempDir& dir) {
         std::string path = dir.file("fifo");
         // Opening a FIFO for reading normally blocks until something opens it for writing, so a
         // reader that did not guard against this would hang the test here.
         mkfifo(path.c_str(), 0600);
         return path;
     }},
    {"a character device", [](const TempDir&) { return std::string("/dev/null"); }},
    {"a folder",
     [](const TempDir& dir) {
         std::string path = dir.file("folder");
         std::filesystem::create_directories(path);
         return path;
     }},
    {"a symbolic link to a regular file",
     [](const TempDir& dir) {
         // The target's contents are checked again after the write test, to show that nothing was
         // written through the link.
         writeFile(dir.file("target"), "the target's own bytes");
         std::string path = dir.file("link");
         std::filesystem::create_symlink(dir.file("target"), path);
         return path;
     }},
};

TEST(FilePaths, ReadsOnlyRegularFilesWithinTheirCapAndNeverWaits) {
    TempDir dir;
    for (const SpecialFile& special : kSpecialFiles) {
        std::string path = special.make(dir);
        std::string error;
        auto bytes = glint::readFileBytes(path, &error);
        // A link is followed when read: what it names is a regular file.
        if (std::filesystem::is_symlink(path)) {
            ASSERT_TRUE(bytes) << error;
            continue;
        }
        EXPECT_FALSE(bytes) << special.what;
        EXPECT_NE(error.find("cannot read " + path + ": it is "), std::string::npos) << error;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }

    // A sparse file far beyond the cap is refused without being read (or allocated).
    std::string sparse = dir.file("sparse.ini");
    writeFile(sparse, "");
    // Extending with truncate sets the length to 64 GiB without storing data, so the refusal has
    // to come from the reported size.
    ASSERT_EQ(truncate(sparse.c_str(), off_t(64) << 30), 0);
    std::string error;
    EXPECT_FALSE(glint::readFileBytes(sparse, &error, glint::kMaxTextFileBytes));
    EXPECT_NE(error.find("larger than 1048576 bytes"), std::string::npos) << error;
    // At the cap it is read; one byte more is not.
    writeFile(sparse, std::string(16, 'x'));
    // The cap is inclusive: 16 bytes pass a cap of 16 and fail a cap of 15.
    EXPECT_TRUE(glint::readFileBytes(sparse, &error, 16));
    EXPECT_FALSE(glint::readFileBytes(sparse, &error, 15));
}

TEST(FilePaths, AWriteReplacesOnlyAMissingOrARegularFile) {
    TempDir dir;
    for (const SpecialFile& special : kSpecialFiles) {
        std::string path = special.make(dir);
        struct stat before {};
        // lstat describes a link itself, where stat would describe its target. An unchanged inode
        // and mode afterwards show that the object was not swapped for a new file.
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        std::string error;
        EXPECT_FALSE(glint::writeFileAtomically(path, "new", 3, &error)) << special.what;
        EXPECT_NE(error.find("refusing to replace " + path + ": it is "), std::string::npos)
            << error;
        // Left exactly as it was, and no temporary file beside it.
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(before.st_ino, after.st_ino) << special.what;
        EXPECT_EQ(before.st_mode, after.st_mode) << special.what;
    }
    EXPECT_EQ(readFile(dir.file("target")), "the target's own bytes");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();

    // A link planted at the temporary file's name is removed, never written through.
    std::string path = dir.file("out.png");
    // This must match the temporary name the writer builds, the path followed by ".tmp-" and the
    // process id. If the two drift apart, the planted link is never met and this part no longer
    // tests anything.
    std::string temp = path + ".tmp-" + std::to_string(getpid());
    writeFile(dir.file("victim"), "keep");
    std::filesystem::create_symlink(dir.file("victim"), temp);
    EXPECT_TRUE(glint::writeFileAtomically(path, "new", 3));
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(readFile(dir.file("victim")), "keep");
    // symlink_status looks at the name itself. A plain exists() would follow a leftover link and
    // answer for the victim file.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
}

TEST(FilePaths, AtomicWriteReplacesWholeFile) {
    TempDir dir;
    std::string path = dir.file("out.bin");
    // The old content is longer than the new, so writing over it in place without shortening the
    // file would leave a tail that the comparison catches.
    writeFile(path, "old content that is longer");
    ASSERT_TRUE(glint::writeFileAtomically(path, "new", 3));
    EXPECT_EQ(*glint::readFileBytes(path), (std::vector<uint8_t>{'n', 'e', 'w'}));
    std::string error;
    // Missing parent folders are not created here: the write fails and gives a reason.
    EXPECT_FALSE(glint::writeFileAtomically(dir.file("no/such/dir/f"), "x", 1, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
