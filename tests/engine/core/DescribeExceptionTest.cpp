#include "engine/core/DescribeException.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(DescribeExceptionTest, GivesTheMessageOrSaysWhatWasThrown) {
  EXPECT_EQ(eng::DescribeException(std::make_exception_ptr(std::runtime_error("disk full"))), "disk full");
  EXPECT_EQ(eng::DescribeException(std::make_exception_ptr(42)), "unknown exception");
  EXPECT_EQ(eng::DescribeException(nullptr), "no exception");
}

}  // namespace
