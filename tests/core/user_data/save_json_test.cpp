/*
 * Checks the JSON form of the player record in both directions. UserDataToJson must write 42
 * fields that UserDataFromJson turns back into an equal record. On reading, absent fields keep
 * their defaults, while unknown fields, wrong types and numbers out of range give no record and an
 * error text naming the field.
 */
#include <gtest/gtest.h>

#include "core/user_data/user_data_json.h"

using namespace Ostmere;
using nlohmann::json;

TEST(SaveJson, RecordRoundTripsThroughJson) {
    UserData d;
    d.playerName = "\xE2\x9C\x93";
    d.sequenceTower = std::nullopt;
    d.questValue = {{"KillEnemy", 3.5}};
    // The largest unsigned 64-bit value, which a detour through a signed integer or a double would
    // change.
    d.lastSpinTime = 18446744073709551615ull;
    json j = UserDataToJson(d);
    // As a double, the float 1.1 is about 1.10000002384, so a plain widening would print those
    // extra digits.
    EXPECT_EQ(j["timeScale"].dump(), "1.1");
    EXPECT_TRUE(j["sequenceTower"].is_null());
    EXPECT_EQ(j.size(), 42u);
    std::string error;
    auto back = UserDataFromJson(json::parse(j.dump()), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, d);
}

TEST(SaveJson, MissingFieldsKeepDefaults) {
    std::string error;
    auto d = UserDataFromJson(json::parse(R"({"gameIndex": 4, "questValue": {"a": 1}})"), error);
    ASSERT_TRUE(d) << error;
    UserData expected;
    expected.gameIndex = 4;
    expected.questValue = {{"a", 1}};
    EXPECT_EQ(*d, expected);
}

TEST(SaveJson, BadFieldsAreNamed) {
    // Ranges are checked before narrowing: 2147483648 is one above the largest Int32, and 1e300 is
    // a valid double but too large for a float.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"gold": 1})", "unknown field \"gold\""},
        {R"({"gameIndex": 2.5})", "field \"gameIndex\": expected a 32-bit integer, found 2.5"},
        {R"({"gameIndex": 2147483648})", "field \"gameIndex\": expected a 32-bit integer"},
        {R"({"lastSpinTime": -1})", "field \"lastSpinTime\": expected a non-negative"},
        {R"({"soundOn": 1})", "field \"soundOn\": expected true or false"},
        {R"({"towerNames": ["a", 3]})", "field \"towerNames\"[1]: expected a string, found 3"},
        {R"({"tower_XBoard": [1, "2"]})", "field \"tower_XBoard\"[1]: expected a 32-bit integer"},
        {R"({"questValue": {"k": "x"}})", "field \"questValue\"[\"k\"]: expected a number"},
        {R"({"timeScale": 1e300})", "field \"timeScale\": expected a number that fits a float"},
        {R"({"playerName": null})", "field \"playerName\": expected a string, found null"},
        {R"([1, 2])", "must be a JSON object"},
    };
    for (auto [text, says] : cases) {
        // Declared inside the loop so that a message from an earlier case cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(UserDataFromJson(json::parse(text), error)) << text;
        EXPECT_NE(error.find(says), std::string::npos) << text << ": " << error;
    }
}
