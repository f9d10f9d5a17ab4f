/*
 * Tests the bank that turns a JSON table of sound recipes into rendered clips. One test walks the
 * shipped table and checks the clip behind each key the game uses. The others feed Parse or Load a
 * table that is broken, incomplete or absent, and check the DataError that comes back: its file,
 * the place in the JSON and the wording. Most of the broken tables come from one helper that keeps
 * the rest of the table valid.
 */
#include "engine/audio/clip_bank.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/audio_fixture.h"

namespace {

using Engine::ClipBank;

TEST(ClipBank, ShippedTableHasADistinctSoundForEveryGameKey) {
    const ClipBank& bank = AudioTest::ShippedBank();
    // Holds whole sample vectors, so two keys that render to identical audio are caught even if
    // their recipes are written differently. The insert below reports false for a vector already
    // present.
    std::set<std::vector<std::int16_t>> seen;
    for (std::string_view key : AudioTest::kGameSoundKeys) {
        SCOPED_TRACE(std::string(key));
        Engine::ClipPtr clip = bank.Find(key);
        // Stops the test at a missing key, since the lines below dereference the clip.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, key);
        EXPECT_GT(clip->volume, 0.0f);
        EXPECT_GT(clip->pcm.Seconds(), 0.02);
        EXPECT_LT(clip->pcm.Seconds(), 2.0);  // effects, not music
        EXPECT_TRUE(seen.insert(clip->pcm.samples).second) << "same samples as another key";
        EXPECT_LE(AudioTest::AbsSample(clip->pcm.samples.front()), 2);  // no click at either end
        EXPECT_LE(AudioTest::AbsSample(clip->pcm.samples.back()), 2);
    }
    // The music shares the lookup with the effects: the key "music" gives the same pointer as
    // music(), not a second rendering.
    EXPECT_EQ(bank.Find("music"), bank.music());
    EXPECT_EQ(bank.Find("tap"), nullptr);  // keys are case-sensitive
}

// A table that is valid, then broken one way at a time.
std::string Table(const std::string& tap,
                  const std::string& music = R"({"tempo": 120, "bars": 1})") {
    // The arguments are pasted in as raw JSON, so a case can break the structure as well as a
    // value. The entry Other stays valid, which ties an error to Tap or to the music.
    return R"({"sounds": {"Tap": )" + tap +
           R"(, "Other": {"wave": "noise", "duration": 0.1}}, "music": )" + music + "}";
}

TEST(ClipBank, BrokenRecipesAreRejectedNamingFileAndPlace) {
    const std::string good = R"({"wave": "sine", "pitch": [900, 600], "duration": 0.05})";
    // The unbroken table has to pass first; otherwise the cases below could be rejected for a
    // reason they share. The empty last argument means that no keys are required.
    ASSERT_NO_THROW(ClipBank::Parse(Table(good), "sounds.json", {}));

    struct Case {
        std::string text;
        // The path from the root of the document to the bad value, with list positions as numbers.
        // Text that cannot be parsed at all is reported at the root, "/".
        std::string pointer;
        std::string problem;
    };
    const std::vector<Case> cases{
        {"{", "/", "not valid JSON"},
        {Table(R"({"pitch": 440, "duration": 0.1})"), "/sounds/Tap/wave", "missing"},
        {Table(R"({"wave": "sine"})"), "/sounds/Tap/duration", "missing"},
        {Table(R"({"wave": "sinus", "duration": 0.1})"), "/sounds/Tap/wave",
         "\"sinus\" is not one of"},
        {Table(R"({"wave": "sine", "duration": 0.1, "atack": 0.1})"), "/sounds/Tap/atack",
         "unknown field"},
        {Table(R"({"wave": "sine", "duration": 0.1, "pitch": [440]})"), "/sounds/Tap/pitch",
         "[start, end]"},
        {Table(R"({"wave": "sine", "duration": 0.1, "pitch": 5})"), "/sounds/Tap/pitch", "outside"},
        {Table(R"({"wave": "sine", "duration": -1})"), "/sounds/Tap/duration", "outside"},
        {Table(R"({"wave": "sine", "duration": 0.1, "volume": 1.5})"), "/sounds/Tap/volume",
         "outside"},
        {Table(R"({"wave": "sine", "duration": 0.1, "envelope": {"sustain": 2}})"),
         "/sounds/Tap/envelope/sustain", "outside"},
        {Table(R"({"wave": "sine", "notes": []})"), "/sounds/Tap/notes", "list of notes"},
        {Table(R"({"wave": "sine", "notes": [{"at": 0}]})"), "/sounds/Tap/notes/0/length",
         "missing"},
        {Table(good, R"({"tempo": 120, "bars": 1, "progression": ["I", "X"]})"),
         "/music/progression/1", "not a chord numeral"},
        {Table(good, R"({"bars": 1})"), "/music/tempo", "missing"},
        {R"({"sounds": {}})", "/music", "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ClipBank::Parse(c.text, "data/sounds.json", {});
            // Reached only if Parse returned without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const Engine::DataError& e) {
            const std::string what = e.what();
            EXPECT_EQ(e.file(), "data/sounds.json");
            // rfind with start position 0 can match only at the beginning, so this tests a prefix
            // such as "data/sounds.json: /sounds/Tap/wave: ". The problem itself may stand
            // anywhere in the message.
            EXPECT_EQ(what.rfind("data/sounds.json: " + c.pointer + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }
}

// The table is valid and contains Tap, so the error comes from the list of required keys alone. It
// points at /sounds because the missing entry has no place of its own.
TEST(ClipBank, AKeyTheGameNeedsMustHaveARecipe) {
    const std::string text = Table(R"({"wave": "sine", "duration": 0.05})");
    const std::array<std::string_view, 2> keys{"Tap", "Win"};
    try {
        ClipBank::Parse(text, "sounds.json", keys);
        ADD_FAILURE() << "accepted a table without \"Win\"";
    } catch (const Engine::DataError& e) {
        EXPECT_STREQ(e.what(), "sounds.json: /sounds: no recipe for the sound \"Win\"");
    }
}

// A file that cannot be opened gives the same error type as a bad table, carrying the path as it
// was passed in.
TEST(ClipBank, MissingFileIsNamed) {
    try {
        ClipBank::Load("/nonexistent/sounds.json", {});
        ADD_FAILURE();
    } catch (const Engine::DataError& e) {
        EXPECT_EQ(e.file(), "/nonexistent/sounds.json");
    }
}

}  // namespace
