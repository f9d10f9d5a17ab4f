/*
 * Pins down the byte layout of the player save and the rules for reading it back. UserDataToNrbf
 * output is compared as hex with literal byte runs and with streams from
 * SaveTest::DotNetStyleSave. UserDataFromNrbfBytes is fed those streams, round-tripped records and
 * odd ones built by CustomUserData, and must return either a record or an error that says what is
 * wrong. Writing depends on order, both of the members and of the quest keys, while reading finds
 * members by name.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>

#include "core/user_data/dotnet_stream.h"
#include "core/user_data/user_data_nrbf.h"
#include "engine/nrbf/dotnet.h"
#include "engine/nrbf/graph_writer.h"
#include "engine/nrbf/reader.h"

using namespace Ostmere;
using namespace std::string_literals;
namespace Nrbf = Engine::Nrbf;

namespace {

// Gives two lowercase digits per byte, so a mismatch prints as readable text. The loop variable is
// unsigned because a plain char can be negative, and 0xff would then not come out as ff.
std::string Hex(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes)
        out += fmt::format("{:02x}", c);
    return out;
}

// Fills the record with awkward values: the Int32 limits, empty lists, an empty string inside a
// list, repeated strings, an absent list and text outside ASCII. A field that the writer or reader
// forgets comes back with its default and breaks the comparison wherever the value here differs
// from that default.
UserData EverythingChanged() {
    UserData d;
    d.playerMoney = 1234567.25;
    d.playerName = "Zo\xC3\xAB \xE2\x9C\x93 \xF0\x9F\x90\x89";  // unicode, four-byte included
    d.playerRanking = -3;
    d.firstInGame = false;
    d.towerNames = {"Tower_Lv4", "Tower_Lv2", "Tower_Lv4"};
    // The last entry is the smallest Int32, written as a subtraction because the literal
    // 2147483648 does not fit a 32-bit int.
    d.tower_XBoard = {-1, 2, -2147483647 - 1};
    d.tower_YBoard = {3, 0, 2147483647};
    d.towerUiNames = {};
    d.towerUi_Indexs = {};
    d.purchasedTower = {"Tower_Lv1", ""};
    // An absent list, which must stay distinct from the empty lists above after a round trip.
    d.sequenceTower = std::nullopt;
    d.numBoomSkill = 4;
    d.numFreezeSkill = 5;
    d.numBoostSkill = 6;
    d.isAgree = true;
    d.isFirstOOA = false;
    d.timeScale = 2.5f;
    d.numGameLose = 9;
    d.gameIndex = 12;
    d.waveIndex = 7;
    d.maxGameIndex = 13;
    d.maxWaveIndex = 2;
    d.armyBaseName = "ArmyBase_Lv3";
    d.wasBought = 11;
    d.highestLevel = 8;
    d.wasBoughts = {0, 11, 11};
    d.unlockedMonsters = {"Slime", "Boss", "Slime"};
    d.soundOn = false;
    d.vibrateOn = false;
    d.musicOn = false;
    d.lastSpinTime = 638000000000000000ull;
    d.lastRewardWeekTime = 0;
    d.lastDay = 300;
    d.wasPurcharInToday = 1;
    d.tutorialStep = 4;
    d.successTutorial = true;
    d.successUpgradeBaseTutorial = true;
    d.successAutoSpawnTutorial = true;
    d.questValue = {{"KillEnemy", 17}, {"GiveCoin", 350.5}, {"\xC3\xA9t\xC3\xA9", -0.25}};
    d.currentQuestId = 3;
    d.questTurn = 2;
    d.currentRewardType = "Gem";
    return d;
}

}  // namespace

// Walks the stream with a running offset: 17 header bytes, the library record, the class record,
// the member names, then their types. The offset is valid only while the parts before it have the
// expected length.
TEST(SaveFormat, DefaultRecordStartsWithTheFormattersLayout) {
    std::string bytes = UserDataToNrbf(UserData{});
    // Header: root 1, header -1, version 1.0.
    EXPECT_EQ(Hex(bytes.substr(0, 17)), "0001000000ffffffff0100000000000000");
    // The game's library, id 2.
    std::string lib =
        "\x0c\x02\x00\x00\x00"s + char(SaveTest::kLibrary.size()) + SaveTest::kLibrary;
    // One length byte is enough for names of up to 127 bytes; this format spreads longer lengths
    // over several bytes.
    ASSERT_EQ(bytes.substr(17, lib.size()), lib);
    std::size_t at = 17 + lib.size();
    // The class record: id 1, "UserData", 42 members by name, their binary types, library 2.
    EXPECT_EQ(Hex(bytes.substr(at, 18)), "0501000000" + Hex("\x08UserData") + "2a000000");
    // The 18 bytes are 1 for the record type, 4 for the id, 9 for the length byte and "UserData",
    // and 4 for the count, 0x2a = 42.
    at += 18;
    auto members = SaveTest::UserDataMembers();
    ASSERT_EQ(members.size(), 42u);
    for (auto& [name, type] : members) {
        // This stops the test at the first wrong name, since the offset would be off for
        // everything that follows.
        ASSERT_EQ(bytes.substr(at, 1 + name.size()), char(name.size()) + name);
        at += 1 + name.size();
    }
    EXPECT_EQ(
        Hex(bytes.substr(at, 42)),
        "000100000607070607060600000000000000000000000100000706000000000000000000000003000001");
    // Just the types that need more detail add bytes here. playerName is a string and adds none,
    // so the three bytes belong to playerMoney, playerRanking and firstInGame.
    at += 42;
    // Additional type information: each primitive type, the dictionary's class name.
    EXPECT_EQ(Hex(bytes.substr(at, 3)), "060801");  // Double, Int32, Boolean
    // First member values: 10.0, "You" as object 3, 15015, true, towerNames as a reference to 4.
    std::size_t values = bytes.find("\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x24\x40"s);
    ASSERT_NE(values, std::string::npos);
    // The search matched the library id followed by the first value, so + 4 skips the id. The 32
    // bytes are 8 for the double, 9 for object 3 with its text, 4 for 15015 (0x3aa7, low byte
    // first), 1 for the boolean and 5 for each of two references.
    EXPECT_EQ(Hex(bytes.substr(values + 4, 32)),
              "0000000000002440"
              "0603000000"
              "03596f75"
              "a73a0000"
              "01"
              "0904000000"
              "0905000000");
}

TEST(SaveFormat, WritesWhatTheDotNetFormatterWritesForTheSameRecord) {
    UserData d;
    // The last argument is the version counter stored with the dictionary: 0 when nothing was
    // added, and 2 below after two inserts.
    EXPECT_EQ(Hex(UserDataToNrbf(d)), Hex(SaveTest::DotNetStyleSave({}, 0)));
    d.questValue = {{"GiveCoin", 350.5}, {"KillEnemy", 12}};
    EXPECT_EQ(Hex(UserDataToNrbf(d)),
              Hex(SaveTest::DotNetStyleSave({{"GiveCoin", 350.5}, {"KillEnemy", 12}}, 2)));
}

TEST(SaveFormat, ReadsAFormatterSaveWithQuestProgress) {
    // As the game leaves it after a few updates: entries in insertion order, version past count.
    std::string bytes = SaveTest::DotNetStyleSave(
        {{"KillEnemy", 40}, {"MergeTurret", 3}, {"GiveCoin", 1e6}, {"HighestTurretLevel", 5}}, 11);
    // The counter of 11 must not be taken for the number of entries, which is 4. It is not kept
    // either: the record written back below has a counter of 4.
    auto record = UserDataFromNrbfBytes(bytes);
    ASSERT_TRUE(record) << record.error().ToString();
    UserData expected;
    expected.questValue = {
        {"KillEnemy", 40}, {"MergeTurret", 3}, {"GiveCoin", 1e6}, {"HighestTurretLevel", 5}};
    EXPECT_EQ(*record, expected);
    // Written back, the keys keep that order: the stream the formatter writes for a dictionary
    // filled in that order, not one sorted by key.
    EXPECT_EQ(
        Hex(UserDataToNrbf(*record)),
        Hex(SaveTest::DotNetStyleSave(
            {{"KillEnemy", 40}, {"MergeTurret", 3}, {"GiveCoin", 1e6}, {"HighestTurretLevel", 5}},
            4)));
}

TEST(SaveFormat, QuestKeysKeepTheOrderTheyWereFirstAddedIn) {
    UserData d;
    // The first use adds the key at 0 and raises it to 1; the later update makes it 2.
    d.questValue["MergeTurret"] += 1;
    d.questValue["GiveCoin"] = 30;
    d.questValue["MergeTurret"] += 1;  // an update keeps the key's place
    ASSERT_EQ(d.questValue.size(), 2u);
    // GiveCoin sorts before MergeTurret, so a container ordered by key would fail here.
    EXPECT_EQ(d.questValue.begin()->first, "MergeTurret");
    EXPECT_EQ(Hex(UserDataToNrbf(d)),
              Hex(SaveTest::DotNetStyleSave({{"MergeTurret", 2}, {"GiveCoin", 30}}, 2)));
}

TEST(SaveFormat, RecordsSurviveARoundTrip) {
    for (const UserData& d : {UserData{}, EverythingChanged()}) {
        auto back = UserDataFromNrbfBytes(UserDataToNrbf(d));
        // A failed result holds no record, so the test must stop before the dereference below.
        ASSERT_TRUE(back) << back.error().ToString();
        EXPECT_EQ(*back, d);
    }
    // Equal strings are written once and referenced after.
    std::string bytes = UserDataToNrbf(EverythingChanged());
    // The first and the last match are the same place, although towerNames holds this text twice.
    // The second entry therefore comes back through a reference.
    EXPECT_EQ(bytes.find("Tower_Lv4"), bytes.rfind("Tower_Lv4"));
}

namespace {

// A UserData class of our own choosing, to exercise the mapping's rules.
std::string CustomUserData(const std::function<void(Nrbf::Graph&, Nrbf::Graph::Handle)>& fill,
                           const std::string& className = "UserData") {
    Nrbf::Graph g;
    auto root = g.Class(className, std::string(kGameLibrary));
    // The callback runs before serializing and gets the graph as well as the root, so it can
    // create arrays or dictionaries and point members at them with I::Ref.
    fill(g, root);
    return Nrbf::Serialize(g, root);
}

using M = Nrbf::Graph::Member;
using I = Nrbf::Graph::Item;

}  // namespace

TEST(SaveFormat, MembersAreTakenByName) {
    std::string bytes = CustomUserData([](Nrbf::Graph& g, Nrbf::Graph::Handle root) {
        // Out of order, one unknown, most missing, nulls where lists and text belong.
        g.Add(root, "gameIndex", M::Prim(Nrbf::PrimitiveType::Int32),
              I::Of(Nrbf::Primitive::Int32(9)));
        g.Add(root, "somethingNew", M::Prim(Nrbf::PrimitiveType::Int64),
              I::Of(Nrbf::Primitive::Int64(5)));
        g.Add(root, "playerMoney", M::Prim(Nrbf::PrimitiveType::Double),
              I::Of(Nrbf::Primitive::Double(77)));
        g.Add(root, "sequenceTower", M::Of(Nrbf::BinaryType::StringArray), I::Null());
        g.Add(root, "towerNames", M::Of(Nrbf::BinaryType::StringArray), I::Null());
        g.Add(root, "playerName", M::Of(Nrbf::BinaryType::String), I::Null());
        g.Add(root, "unlockedMonsters", M::Of(Nrbf::BinaryType::StringArray),
              I::Ref(g.StringArray({I::String("Slime"), I::Null(), I::Null()})));
    });
    auto record = UserDataFromNrbfBytes(bytes);
    ASSERT_TRUE(record) << record.error().ToString();
    // Absent members keep their defaults and somethingNew is passed over without an error. Setting
    // such an incomplete save aside happens a level higher, in LoadPlayerData.
    UserData expected;
    expected.gameIndex = 9;
    expected.playerMoney = 77;
    // What a null becomes depends on the field: sequenceTower turns absent, towerNames becomes an
    // empty list, and playerName and null list entries become empty text.
    expected.sequenceTower = std::nullopt;
    expected.towerNames = {};
    expected.playerName = "";
    expected.unlockedMonsters = {"Slime", "", ""};
    EXPECT_EQ(*record, expected);
    // This call puts an empty list into the record when there was none, as the next line shows, so
    // it has to come after the comparison with expected.
    EXPECT_TRUE(record->SequenceTower().empty());
    EXPECT_TRUE(record->sequenceTower.has_value());
}

TEST(SaveFormat, WrongTypesAndOtherClassesAreErrorsNamingThem) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"int for a double", CustomUserData([](auto& g, auto root) {
             // The value 10 would fit a double exactly, but the reader does not convert between
             // number types.
             g.Add(root, "playerMoney", M::Prim(Nrbf::PrimitiveType::Int32),
                   I::Of(Nrbf::Primitive::Int32(10)));
         }),
         "member playerMoney should be a Double but is a Int32"},
        {"string for a list", CustomUserData([](auto& g, auto root) {
             g.Add(root, "towerNames", M::Of(Nrbf::BinaryType::String), I::String("Tower_Lv1"));
         }),
         "member towerNames should be an array but is a string"},
        {"numbers in a string list", CustomUserData([](auto& g, auto root) {
             // The object array itself is let through and its first entry accepted; the error is
             // about the number at index 1.
             g.Add(root, "purchasedTower", M::Of(Nrbf::BinaryType::ObjectArray),
                   I::Ref(g.ObjectArray({I::String("a"), I::Of(Nrbf::Primitive::Int32(1))})));
         }),
         "entry 1 is a Int32"},
        {"doubles for ints", CustomUserData([](auto& g, auto root) {
             g.Add(root, "wasBoughts", M::PrimArray(Nrbf::PrimitiveType::Double),
                   I::Ref(g.PrimitiveArray(Nrbf::PrimitiveArray::FromDoubles({1}))));
         }),
         "member wasBoughts should be an Int32 array"},
        {"quest value of another type", CustomUserData([](auto& g, auto root) {
             auto dict = Nrbf::DotNet::AddStringDictionary(
                 g, Nrbf::PrimitiveType::Int32, {{"KillEnemy", Nrbf::Primitive::Int32(1)}});
             // The member is declared with the class name "D", yet the expected error is about the
             // values, so the check looks at the entries of the dictionary itself.
             g.Add(root, "questValue", M::SystemClass("D"), I::Ref(dict));
         }),
         "should hold Double values but \"KillEnemy\" is a Int32"},
        {"another class", CustomUserData([](auto&, auto) {}, "PlayerRecord"),
         "holds a PlayerRecord, not a UserData"},
    };
    for (const Case& c : cases) {
        auto record = UserDataFromNrbfBytes(c.bytes);
        ASSERT_FALSE(record) << c.name;
        EXPECT_NE(record.error().message.find(c.says), std::string::npos)
            << c.name << ": " << record.error().message;
    }
}
