// Java signatures from item lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kexovo.h"

namespace {

struct SigCase {
    const char* what;
    // Each item is a type code, an array depth and a class name, which is ignored for a primitive.
    // The last item is the return type and those before it the arguments, so a lone String item
    // gives ()Ljava/lang/String;.
    std::vector<_JAVA_SIG> items;  // without the end item
    // Codes 1 to 8 give Z B C S I J F D, 9 an object and 10 void. Code 11 ends the list early, so
    // the item before it becomes the return type: 5, 11, 6 gives ()I.
    const char* expected;
};

TEST(JniSigTest, ItemListsGiveTheirSignature) {
    const char* s = "java.lang.String";
    const SigCase cases[] = {
        {"a String return", {{9, 0, s}}, "()Ljava/lang/String;"},
        {"five Strings and void",
         {{9, 0, s}, {9, 0, s}, {9, 0, s}, {9, 0, s}, {9, 0, s}, {10, 0, nullptr}},
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
         "Ljava/lang/String;)V"},
        {"a two-deep object array", {{9, 2, "a.b.C"}, {10, 0, nullptr}}, "([[La/b/C;)V"},
        {"every primitive",
         {{1, 0, nullptr},
          {2, 0, nullptr},
          {3, 0, nullptr},
          {4, 0, nullptr},
          {5, 0, nullptr},
          {6, 0, nullptr},
          {7, 0, nullptr},
          {8, 0, nullptr},
          {1, 0, nullptr}},
         "(ZBCSIJFD)Z"},
        {"an int array return and a class name on a primitive",
         {{5, 0, "ignored"}, {5, 1, nullptr}},
         "(I)[I"},
        {"depths beyond the limit are clamped",
         {{5, 40, nullptr}, {5, -3, nullptr}},
         "([[[[[[[[[[[[[[[I)I"},
        {"a null class name", {{9, 0, nullptr}}, "()L;"},
        {"a type out of range ends the list",
         {{5, 0, nullptr}, {11, 0, nullptr}, {6, 0, nullptr}},
         "()I"},
        {"an empty list", {}, ""},
    };
    for (const SigCase& c : cases) {
        std::vector<_JAVA_SIG> items = c.items;
        // The end item stops the walk through the array, since jni_get_sig() gets no length.
        items.push_back({KX_JAVA_END, 0, nullptr});
        EXPECT_STREQ(jni_get_sig(items.data()), c.expected) << c.what;
    }
}

TEST(JniSigTest, TriplesGiveTheSameTextAsItems) {
    // The first argument is the number of triples that follow, so no end item is passed.
    EXPECT_STREQ(
        jni_get_sig_args(3, 9, 0, "java.lang.String", 9, 1, "java.lang.Object", 10, 0, nullptr),
        "(Ljava/lang/String;[Ljava/lang/Object;)V");
    EXPECT_STREQ(jni_get_sig_args(0), "");
}

}  // namespace
