/*
 * Checks that JSON errors carry the file, the JSON pointer and the reason, and that Random keeps
 * to its ranges and repeats its numbers for the same seed.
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
        JsonDoc doc = JsonDoc::Parse(c.text, "levels.json");
        try {
            // Reads down to the counts the way a level loader would, so the error can come from
            // any depth. The pointer must then include the array index, as in
            // /levels/0/waves/0/count.
            for (auto level : doc.Root()["levels"].Items())
                for (auto wave : level["waves"].Items()) (void)wave["count"].Int();
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), "levels.json");
            EXPECT_EQ(e.pointer(), c.pointer) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(JsonDoc::Parse("{broken", "x.json"), DataError);
}

TEST(Random, IntegerRangeExcludesItsMaximumAndFloatRangeStaysWithinItsEnds) {
    Engine::Random r(7);
    std::set<int> seen;
    // With 2000 draws over three values, a missing 0, 1 or 2 means a wrong range, not bad luck.
    for (int i = 0; i < 2000; ++i) seen.insert(r.Range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty range gives back its minimum instead of failing.
    EXPECT_EQ(r.Range(5, 5), 5);
    for (int i = 0; i < 2000; ++i) {
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    Engine::Random a(42), b(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}
