/*
 * Checks that FILEVERSINFO returns one value per requested version-string name, taken from this
 * program's own block or from a file given by path. The fixture installs the program's block
 * before each test and clears it afterwards.
 */
#include <gtest/gtest.h>

#include "redevid/fileversinfo.h"
#include "support/tempdir.h"

using base::Value;

namespace {

class VersionStrings : public ::testing::Test {
 protected:
  // Natively the program hands its block to the backend at start; on Windows this is ignored
  // and the real resource of this test program is read.
  void SetUp() override { platform::SetOwnVersionBlock(redevid::OwnVersionBlock()); }
  // Clearing the block here keeps one test's installed block from carrying over into later tests.
  void TearDown() override { platform::SetOwnVersionBlock(std::nullopt); }
};

TEST_F(VersionStrings, OwnFileGivesTheSixStrings) {
  // The program instance passed as the second argument points the lookup at this test program's
  // own file.
  const auto v = redevid::FILEVERSINFO(redevid::VersionStringNames(),
                                       Value(static_cast<int64_t>(platform::ProgramInstance())));
  ASSERT_EQ(v.size(), 6u);
  const char* expected[] = {
      "Sterownik drukarki fiskalnej - Zenlor", "Zenlor", "Zenlor", "1.0.0.1", "1.0.0.1", "redevid"};
  for (size_t i = 0; i < 6; ++i) {
    ASSERT_TRUE(v[i].IsText()) << i;
    EXPECT_EQ(v[i].AsText(), expected[i]) << i;
  }
}

TEST_F(VersionStrings, NamesAreAnsweredOneEntryEach) {
  // Repeated names are each answered, unknown or non-text names give nil in their slot, and an
  // empty list gives an empty result.
  struct Case {
    std::vector<Value> names;
    std::vector<Value> expected;
  } cases[] = {
      {{}, {}},
      {{"InternalName", "InternalName"}, {"redevid", "redevid"}},
      {{"NoSuchName", "FileVersion"}, {Value(), "1.0.0.1"}},
      {{Value(5), "ProductName"}, {Value(), "REDEVID"}},
  };
  for (const auto& c : cases) {
    const auto v = redevid::FILEVERSINFO(c.names);
    ASSERT_EQ(v.size(), c.expected.size());
    // SameAs is used so that nil entries compare equal to the expected nil values.
    for (size_t i = 0; i < v.size(); ++i) EXPECT_TRUE(v[i].SameAs(c.expected[i])) << i;
  }
}

TEST_F(VersionStrings, FileWithoutVersionResourceGivesEmptyList) {
  testsupport::TempDir dir;
  dir.Write("plain.txt", "no resource here");
  // A file with no resource and a path that does not exist both give an empty list, not one nil
  // per name.
  for (const char* path : {"plain.txt", "missing.exe"}) {
    EXPECT_TRUE(redevid::FILEVERSINFO(redevid::VersionStringNames(), Value(), Value(path)).empty())
        << path;
  }
}

TEST_F(VersionStrings, VeryLongNameFindsNothingAndOverrunsNothing) {
  // A 5000-character name is still answered with a single nil entry.
  const auto v = redevid::FILEVERSINFO({Value(std::string(5000, 'x'))});
  ASSERT_EQ(v.size(), 1u);
  EXPECT_TRUE(v[0].IsNil());
}

}  // namespace
