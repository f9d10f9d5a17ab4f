/*
 * Tests the JSON reader's refusals and the random number source. The JSON tests tell apart errors
 * raised while parsing, such as broken text or excessive nesting, from errors raised when a value
 * is read as a type it does not have. In both cases they look at what the DataError says and at
 * how long the message is. The random test checks the ends of the ranges and that equal seeds give
 * equal sequences.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/json_data.h"
#include "engine/core/random.h"

using Engine::DataError;
using Engine::JsonDoc;

TEST(JsonData, ErrorsNameTheFileThePlaceAndTheProblem) {
    struct Case {
        const char* text;
        const char* pointer;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"levels": [{"waves": 3}]})", "/levels/0/waves", "expected an array"},
        {R"({"levels": [{}]})", "/levels/0/waves", "missing"},
        {R"({"levels": [{"waves": [{"count": 1.5}]}]})", "/levels/0/waves/0/count",
         "expected an integer"},
        {R"({"levels": [{"waves": [{"count": 99999999999}]}]})", "/levels/0/waves/0/count",
         "out of range"},
    };
    for (const Case& c : cases) {
        // Parsing stays outside the try block because these texts are valid JSON. The error must
        // come from the typed reads below, each of which extends the path, as in
        // /levels/0/waves/0/count.
        JsonDoc doc = JsonDoc::Parse(c.text, "levels.json");
        try {
            for (auto level : doc.Root()["levels"].Items())
                for (auto wave : level["waves"].Items()) (void)wave["count"].Int();
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), "levels.json");
            EXPECT_EQ(e.pointer(), c.pointer) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
    // Text that is not JSON fails in Parse itself, with the same error type.
    EXPECT_THROW(JsonDoc::Parse("{broken", "x.json"), DataError);
}

TEST(JsonData, DeepNestingIsRefusedAndWrongValuesAreQuotedShort) {
    // Nested far deeper than any walk of the value can recurse.
    const std::string deep(50'000, '[');
    try {
        JsonDoc::Parse("{\"count\":\n " + deep + std::string(50'000, ']') + "}", "levels.json");
        ADD_FAILURE() << "accepted nesting 50,000 deep";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than 128 levels at line 2, column 129"),
                  std::string::npos)
            << e.what();
    }
    // Brackets inside strings are text, not nesting.
    EXPECT_NO_THROW(JsonDoc::Parse("{\"name\": \"" + deep + "\"}", "levels.json"));

    // A number too large for any type is refused, without quoting all its digits.
    try {
        JsonDoc::Parse("{\"count\": 1" + std::string(100'000, '0') + "}", "levels.json");
        ADD_FAILURE() << "accepted a number of 100,000 digits";
    } catch (const DataError& e) {
        // The bound is far below the 100,001 digits of the number, so the message cannot contain
        // it in full.
        EXPECT_LT(std::string(e.what()).size(), 200u) << e.what();
    }

    // Builds a flat array of 100,001 ones: long, but not deep.
    std::string wide = "[1";
    for (int i = 0; i < 100'000; ++i)
        wide += ",1";
    wide += "]";
    // These values all parse, including the 100 nested arrays, which stay under the limit of 128
    // levels. They fail only when read as an integer.
    for (const std::string& wrong : {std::string(100, '[') + std::string(100, ']'),
                                     "\"" + std::string(1 << 20, 'x') + "\"", wide}) {
        JsonDoc doc = JsonDoc::Parse("{\"count\": " + wrong + "}", "levels.json");
        try {
            (void)doc.Root()["count"].Int();
            ADD_FAILURE() << "accepted " << wrong.substr(0, 20);
        } catch (const DataError& e) {
            const std::string said = e.what();
            // The message must quote at least the first 20 characters of the value, while the
            // check below keeps the whole text under 100.
            EXPECT_NE(said.find("/count: expected an integer, found " + wrong.substr(0, 20)),
                      std::string::npos)
                << said;
            EXPECT_LT(said.size(), 100u) << said;
        }
    }
}

// The argument types select the overload: the integer range leaves out its maximum, while the
// float range may return either end. The seed is fixed, so the draws are the same on each run.
TEST(Random, IntegerRangeExcludesItsMaximumAndFloatRangeStaysWithinItsEnds) {
    Engine::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.Range(0, 3));
    // With 2000 draws over three values each one turns up, so the set shows both that 3 is
    // excluded and that 0 and 2 are reached.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty range gives back its minimum.
    EXPECT_EQ(r.Range(5, 5), 5);
    for (int i = 0; i < 2000; ++i) {
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // Two generators with the same seed must agree draw by draw.
    Engine::Random a(42), b(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}
