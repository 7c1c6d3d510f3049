/*
 * Sets, reads and lists extended attributes on a real file and expects Linux's errno values on
 * failure. Before each test the fixture creates the file and gives it an empty probe attribute,
 * which shows whether the file system keeps attributes and later serves as the empty value to read
 * and list. Reading takes two calls: one without a buffer for the size, one to fill it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix/ExtendedAttributes.h"
#include "support/GameDirectory.h"

namespace v5 {
namespace {

class ExtendedAttributesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fd_ = ::open("saved.gam", O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd_, 0);
    if (SetExtendedAttribute(fd_, "user.v5.probe", "", 0) != 0 && errno == ENOTSUP) {
      GTEST_SKIP() << "the file system keeps no extended attributes";
    }
  }
  void TearDown() override {
    if (fd_ >= 0) ::close(fd_);
  }

  // An error comes back as text, so the caller's comparison fails and prints the errno.
  std::string Value(const char* name) {
    const ssize_t size = GetExtendedAttribute(fd_, name, nullptr, 0);
    if (size < 0) return "<error " + std::to_string(errno) + ">";
    std::string value(static_cast<size_t>(size), '\0');
    EXPECT_EQ(GetExtendedAttribute(fd_, name, value.data(), value.size()), size);
    return value;
  }

  test::GameDirectory directory_;
  // -1 means TearDown has nothing to close, as when a test closed the file itself.
  int fd_ = -1;
};

TEST_F(ExtendedAttributesTest, SetValuesAreReadBackAndListed) {
  // The explicit length keeps the bytes after the embedded zero.
  const std::string binary("a\0b\xff", 4);
  ASSERT_EQ(SetExtendedAttribute(fd_, "user.v5.colour", "blue", 4), 0);
  ASSERT_EQ(SetExtendedAttribute(fd_, "user.v5.binary", binary.data(), binary.size()), 0);
  EXPECT_EQ(Value("user.v5.colour"), "blue");
  EXPECT_EQ(Value("user.v5.binary"), binary);
  EXPECT_EQ(Value("user.v5.probe"), "");
  ASSERT_EQ(SetExtendedAttribute(fd_, "user.v5.colour", "red", 3), 0);  // replaced
  EXPECT_EQ(Value("user.v5.colour"), "red");

  const ssize_t size = ListExtendedAttributes(fd_, nullptr, 0);
  ASSERT_GT(size, 0);
  std::string names(static_cast<size_t>(size), '\0');
  ASSERT_EQ(ListExtendedAttributes(fd_, names.data(), names.size()), size);
  EXPECT_EQ(names.back(), '\0');
  for (const char* name : {"user.v5.colour", "user.v5.binary", "user.v5.probe"}) {
    // Searching with the closing zero byte keeps a longer name with the same beginning from
    // matching.
    EXPECT_NE(names.find(std::string(name) + '\0'), std::string::npos) << name;
  }
}

TEST_F(ExtendedAttributesTest, ErrorsAreLinuxOnes) {
  char small[2];
  errno = 0;
  EXPECT_EQ(GetExtendedAttribute(fd_, "user.v5.none", small, sizeof small), -1);
  EXPECT_EQ(errno, ENODATA);

  ASSERT_EQ(SetExtendedAttribute(fd_, "user.v5.colour", "blue", 4), 0);
  errno = 0;
  // The four bytes of "blue" do not fit into two.
  EXPECT_EQ(GetExtendedAttribute(fd_, "user.v5.colour", small, sizeof small), -1);
  EXPECT_EQ(errno, ERANGE);
  errno = 0;
  EXPECT_EQ(ListExtendedAttributes(fd_, small, sizeof small), -1);
  EXPECT_EQ(errno, ERANGE);

  ::close(fd_);
  errno = 0;
  EXPECT_EQ(SetExtendedAttribute(fd_, "user.v5.colour", "blue", 4), -1);
  EXPECT_EQ(errno, EBADF);
  fd_ = -1;
}

}  // namespace
}  // namespace v5
