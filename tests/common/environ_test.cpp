/*
 * Checks how the environment values are gathered, which of them are dropped, and that the
 * process-wide copy is taken once. Most tests hand ReadEnvironS a lookup from FakeEnvironment,
 * which answers from a map and logs each name asked, so the real environment plays no part. The
 * test of Environment() sets real variables instead, and needs to make the first call of that
 * function in its process, since later changes no longer show.
 */
#include "common/environ.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/support/portable.h"

namespace stalvo {
namespace {

// A fake process environment that records the order of the questions asked.
struct FakeEnvironment {
    std::map<std::string, std::string> values;
    std::vector<std::string> asked;

    EnvironmentLookup Lookup() {
        // The lambda holds a pointer to this object, so the fake must outlive the lookup. The name
        // is logged before the search, so a question about an unset variable counts too; unset is
        // nullopt, which is distinct from a value set to an empty string.
        return [this](const char* name) -> std::optional<std::string> {
            asked.emplace_back(name);
            const auto it = values.find(name);
            if (it == values.end()) {
                return std::nullopt;
            }
            return it->second;
        };
    }
};

TEST(ReadEnvironS, ReadsTheFourVariablesInOrder) {
    FakeEnvironment env;
    env.values = {{"HOMEDRIVE", "C:"},
                  {"HOMEPATH", "\\Users\\ann"},
                  {"USERNAME", "ann"},
                  {"USERPROFILE", "C:\\Users\\ann"},
                  {"HOME", "/home/ann"}};
    const EnvironS values = ReadEnvironS(env.Lookup());
    EXPECT_EQ(values.HomeDrive, "C:");
    EXPECT_EQ(values.HomePath, "\\Users\\ann");
    EXPECT_EQ(values.UserName, "ann");
    EXPECT_EQ(values.UserProfile, "C:\\Users\\ann");
    const std::vector<std::string> order = {"HOMEDRIVE", "HOMEPATH", "USERNAME", "USERPROFILE"};
    // The whole list is compared, so a fifth question would fail: HOME is set here, yet must not
    // be asked for while USERPROFILE has a usable value.
    EXPECT_EQ(env.asked, order);
}

TEST(ReadEnvironS, LengthLimit) {
    const struct {
        std::size_t length;
        bool held;
    } cases[] = {{0, true}, {1, true}, {254, true}, {255, true}, {256, false}, {4096, false}};
    for (const auto& c : cases) {
        FakeEnvironment env;
        const std::string value(c.length, 'x');
        env.values = {{"HOMEDRIVE", value}, {"HOMEPATH", value}, {"USERNAME", value}};
        // The two characters of "/p" count towards the length, so 255 is made of "/p" and 253
        // more. Lengths 0 and 1 cannot be built this way and leave "/p" itself, which is why the
        // profile is compared only from 2 up.
        env.values["USERPROFILE"] = "/p" + std::string(c.length > 2 ? c.length - 2 : 0, 'y');
        const EnvironS values = ReadEnvironS(env.Lookup());
        // A value over 255 characters is dropped whole, not cut: 256 gives an empty string.
        const std::string expected = c.held ? value : std::string();
        EXPECT_EQ(values.HomeDrive, expected) << c.length;
        EXPECT_EQ(values.HomePath, expected) << c.length;
        EXPECT_EQ(values.UserName, expected) << c.length;
        if (c.length >= 2) {
            EXPECT_EQ(values.UserProfile, c.held ? env.values["USERPROFILE"] : "") << c.length;
        }
    }
}

TEST(ReadEnvironS, UnsetValuesAreEmptyAndAffectNothingElse) {
    FakeEnvironment env;
    env.values = {{"USERPROFILE", "/home/ann"}};
    const EnvironS values = ReadEnvironS(env.Lookup());
    EXPECT_EQ(values.HomeDrive, "");
    EXPECT_EQ(values.HomePath, "");
    EXPECT_EQ(values.UserName, "");
    EXPECT_EQ(values.UserProfile, "/home/ann");
}

#ifndef _WIN32
TEST(ReadEnvironS, ProfileFallsBackToHome) {
    // An empty or overlong USERPROFILE counts as missing and HOME is tried next. HOME has the same
    // limit: "/" and 255 more make 256 characters, one too many, and the profile stays empty.
    const struct {
        const char* what;
        std::map<std::string, std::string> values;
        std::string profile;
    } cases[] = {
        {"no USERPROFILE", {{"HOME", "/home/ann"}}, "/home/ann"},
        {"empty USERPROFILE", {{"USERPROFILE", ""}, {"HOME", "/home/ann"}}, "/home/ann"},
        {"USERPROFILE wins", {{"USERPROFILE", "/srv/p"}, {"HOME", "/home/ann"}}, "/srv/p"},
        {"USERPROFILE too long",
         {{"USERPROFILE", std::string(300, 'p')}, {"HOME", "/home/ann"}},
         "/home/ann"},
        {"HOME too long", {{"HOME", "/" + std::string(255, 'h')}}, ""},
        {"neither", {}, ""},
    };
    for (const auto& c : cases) {
        FakeEnvironment env;
        env.values = c.values;
        EXPECT_EQ(ReadEnvironS(env.Lookup()).UserProfile, c.profile) << c.what;
    }
}
#endif

TEST(Environment, IsReadOnceAndKept) {
    test::SetEnvironmentValue("USERPROFILE", "/first/profile");
    test::SetEnvironmentValue("USERNAME", "ann");
    const EnvironS& first = Environment();
    EXPECT_EQ(first.UserProfile, "/first/profile");
    EXPECT_EQ(first.UserName, "ann");
    test::SetEnvironmentValue("USERPROFILE", "/somewhere/else");
    test::SetEnvironmentValue("USERNAME", std::nullopt);
    // The addresses are compared as well as the values, so a reference taken earlier still refers
    // to the object that later calls return.
    EXPECT_EQ(&Environment(), &first);
    EXPECT_EQ(Environment().UserProfile, "/first/profile");
    EXPECT_EQ(Environment().UserName, "ann");
}

TEST(Wow64, FlagIsFixedAndMatchesTheBuild) {
    EXPECT_EQ(IsWin64(), QueryWow64());
    EXPECT_EQ(IsWin64(), IsWin64());
#ifdef _WIN32
    // The run under Wine says which Windows it is (a 64-bit or a 32-bit prefix).
    if (const char* expected = std::getenv("STALVO_EXPECT_WIN64")) {
        EXPECT_EQ(IsWin64(), std::string(expected) == "1");
    }
#else
    EXPECT_EQ(IsWin64(), sizeof(void*) == 8);
#endif
}

}  // namespace
}  // namespace stalvo
