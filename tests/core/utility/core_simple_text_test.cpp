// The short money form is on every money and damage display; these are the cases where a naive
// implementation (round half away from zero, fixed decimals, a suffix on negatives) goes wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/utility/game_utility.h"

namespace {

namespace GameUtility = Pellum::GameUtility;

struct Case {
    double money;
    int afterDot;
    const char* expected;
};

class SimpleTextTable : public ::testing::TestWithParam<Case> {};

TEST_P(SimpleTextTable, Prints) {
    const Case& c = GetParam();
    EXPECT_EQ(GameUtility::SimpleText(c.money, c.afterDot), c.expected)
        << "money " << c.money << " afterDot " << c.afterDot;
}

INSTANTIATE_TEST_SUITE_P(
    Money, SimpleTextTable,
    ::testing::Values(Case{0, 1, "0"}, Case{-5, 1, "-5"}, Case{-1500, 1, "-1500"},
                      Case{-0.4, 1, "0"},  // a rounded negative zero is no "-0"
                      Case{999, 1, "999"}, Case{999.5, 1, "1000"},  // rounded below the K row
                      Case{1500, 1, "1.5K"}, Case{1234567, 1, "1.2M"}, Case{10.5, 1, "10"},
                      Case{11.5, 1, "12"},  // halves to even
                      Case{2500, 0, "2K"}, Case{3500, 0, "4K"}, Case{1250, 2, "1.25K"},
                      Case{999950, 1, "1000K"}, Case{1e9, 1, "1G"}, Case{2.5e27, 1, "2.5Q"},
                      Case{1e30, 1, "1KQ"},      // suffixes stack above the top row
                      Case{1.5e33, 1, "2MQ"}));  // the stacked part is printed without decimals

TEST(SimpleText, UnprintableValuesGiveEmptyText) {
    EXPECT_EQ(GameUtility::SimpleText(std::numeric_limits<double>::infinity(), 1), "");
    EXPECT_EQ(GameUtility::SimpleText(-std::numeric_limits<double>::infinity(), 1), "");
    EXPECT_EQ(GameUtility::SimpleText(std::nan(""), 1), "");
}

TEST(SimpleText, LargestFiniteValueStillPrints) {
    std::string text = GameUtility::SimpleText(std::numeric_limits<double>::max(), 1);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.back(), 'Q');
}

}  // namespace
