// A save file laid out record by record the way the .NET binary formatter writes a UserData,
// following the format's documentation and the formatter's id order — written without our graph
// writer or the record's field table, so it checks both.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/nrbf/record_writer.h"

namespace SaveTest {

using namespace Engine::Nrbf;

// Written once as the library record with id 2, which the UserData class record then names as its
// home.
inline const std::string kLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The type names below are joined from this string during initialization, so it has to stay above
// them.
inline const std::string kCore =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// The `2 counts the type parameters, and each inner pair of brackets holds one argument with its
// full assembly name. A reader compares these names as text, so spacing and commas matter.
inline const std::string kDictionary = "System.Collections.Generic.Dictionary`2[[System.String, " +
                                       kCore + "],[System.Double, " + kCore + "]]";
inline const std::string kComparer =
    "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " + kCore + "]]";
// Element type of the KeyValuePairs array; the member itself is declared with "[]" added to this
// name.
inline const std::string kPair = "System.Collections.Generic.KeyValuePair`2[[System.String, " +
                                 kCore + "],[System.Double, " + kCore + "]]";

// The record's members in declaration order with the binary types of the save file.
inline std::vector<std::pair<std::string, TypeInfo>> UserDataMembers() {
    const TypeInfo d = TypeInfo::Prim(PrimitiveType::Double);
    const TypeInfo f = TypeInfo::Prim(PrimitiveType::Single);
    const TypeInfo i = TypeInfo::Prim(PrimitiveType::Int32);
    const TypeInfo u = TypeInfo::Prim(PrimitiveType::UInt64);
    const TypeInfo b = TypeInfo::Prim(PrimitiveType::Boolean);
    const TypeInfo s = TypeInfo::Of(BinaryType::String);
    const TypeInfo sa = TypeInfo::Of(BinaryType::StringArray);
    const TypeInfo ia = TypeInfo::PrimArray(PrimitiveType::Int32);
    // The stream carries the values without names, so the writes in DotNetStyleSave must follow
    // this list in both order and type. A member added or moved here needs the same change there.
    return {{"playerMoney", d},
            {"playerName", s},
            {"playerRanking", i},
            {"firstInGame", b},
            {"towerNames", sa},
            {"tower_XBoard", ia},
            {"tower_YBoard", ia},
            {"towerUiNames", sa},
            {"towerUi_Indexs", ia},
            {"purchasedTower", sa},
            {"sequenceTower", sa},
            {"numBoomSkill", i},
            {"numFreezeSkill", i},
            {"numBoostSkill", i},
            {"isAgree", b},
            {"isFirstOOA", b},
            {"timeScale", f},
            {"numGameLose", i},
            {"gameIndex", i},
            {"waveIndex", i},
            {"maxGameIndex", i},
            {"maxWaveIndex", i},
            {"armyBaseName", s},
            {"wasBought", i},
            {"highestLevel", i},
            {"wasBoughts", ia},
            {"unlockedMonsters", sa},
            {"soundOn", b},
            {"vibrateOn", b},
            {"musicOn", b},
            {"lastSpinTime", u},
            {"lastRewardWeekTime", u},
            {"lastDay", i},
            {"wasPurcharInToday", i},
            {"tutorialStep", i},
            {"successTutorial", b},
            {"successUpgradeBaseTutorial", b},
            {"successAutoSpawnTutorial", b},
            {"questValue", TypeInfo::SystemClass(kDictionary)},
            {"currentQuestId", i},
            {"questTurn", i},
            {"currentRewardType", s}};
}

// A fresh record whose questValue holds `quests` (in the order given, which is the order the
// dictionary enumerates), with the dictionary's modification counter at `version`.
inline std::string DotNetStyleSave(const std::vector<std::pair<std::string, double>>& quests,
                                   std::int32_t version) {
    // Ids follow the order in which objects are first met. The root is 1 and the library 2; its
    // members then take 3 to 15, and what those objects contain goes on from 16. Strings are
    // written in place, while arrays and the dictionary are only referenced and follow after the
    // root.
    RecordWriter w;
    w.Header(1);
    w.Library(2, kLibrary);
    std::vector<std::string> names;
    std::vector<TypeInfo> types;
    for (auto& [n, t] : UserDataMembers()) {
        names.push_back(n);
        types.push_back(t);
    }
    // Names and types are written once here; the bare values of the members must follow at once.
    // The last argument is the id of the library record, which has to come first.
    w.ClassWithMembersAndTypes(1, "UserData", names, types, 2);
    // .NET ticks are 100 ns counted from the start of year 1: 730485 days of 864000000000 ticks
    // each give this value.
    const std::uint64_t y2001 = 631139040000000000ull;
    w.PrimitiveValue(Primitive::Double(10));     // playerMoney
    w.ObjectString(3, "You");                    // playerName
    w.PrimitiveValue(Primitive::Int32(15015));   // playerRanking
    w.PrimitiveValue(Primitive::Boolean(true));  // firstInGame
    // Seven array members in a row take the ids 4 to 10. The references point forward to records
    // written after the root.
    for (int id = 4; id <= 10; ++id)
        w.MemberReference(id);  // towerNames .. sequenceTower
    for (int k = 0; k < 3; ++k)
        w.PrimitiveValue(Primitive::Int32(0));    // skills
    w.PrimitiveValue(Primitive::Boolean(false));  // isAgree
    w.PrimitiveValue(Primitive::Boolean(true));   // isFirstOOA
    w.PrimitiveValue(Primitive::Single(1.1f));    // timeScale
    w.PrimitiveValue(Primitive::Int32(0));        // numGameLose
    w.PrimitiveValue(Primitive::Int32(1));        // gameIndex
    w.PrimitiveValue(Primitive::Int32(0));        // waveIndex
    w.PrimitiveValue(Primitive::Int32(1));        // maxGameIndex
    w.PrimitiveValue(Primitive::Int32(0));        // maxWaveIndex
    // A string takes an id like any other object, which is why the next reference is 12 and not
    // 11.
    w.ObjectString(11, "ArmyBase_Lv1");           // armyBaseName
    w.PrimitiveValue(Primitive::Int32(0));        // wasBought
    w.PrimitiveValue(Primitive::Int32(1));        // highestLevel
    w.MemberReference(12);                        // wasBoughts
    w.MemberReference(13);                        // unlockedMonsters
    for (int k = 0; k < 3; ++k)
        w.PrimitiveValue(Primitive::Boolean(true));  // sound .. music
    w.PrimitiveValue(Primitive::UInt64(y2001));      // lastSpinTime
    w.PrimitiveValue(Primitive::UInt64(y2001));      // lastRewardWeekTime
    w.PrimitiveValue(Primitive::Int32(-1));          // lastDay
    w.PrimitiveValue(Primitive::Int32(0));           // wasPurcharInToday
    w.PrimitiveValue(Primitive::Int32(1));           // tutorialStep
    for (int k = 0; k < 3; ++k)
        w.PrimitiveValue(Primitive::Boolean(false));  // tutorials
    w.MemberReference(14);                            // questValue
    w.PrimitiveValue(Primitive::Int32(0));            // currentQuestId
    w.PrimitiveValue(Primitive::Int32(0));            // questTurn
    w.ObjectString(15, "Null");                       // currentRewardType

    // The referenced objects, in the order their ids were given.
    w.ArraySingleString(4, 2);
    // The first use of a string writes it with the next free id, 16. Later uses of the same
    // string, here and in arrays 7 and 9, are references to 16.
    w.ObjectString(16, "Tower_Lv1");
    w.MemberReference(16);
    // Together the two arrays put the towers at (-1, 0) and (0, 0).
    w.ArraySinglePrimitive(5, PrimitiveArray::FromInt32s({-1, 0}));
    w.ArraySinglePrimitive(6, PrimitiveArray::FromInt32s({0, 0}));
    w.ArraySingleString(7, 1);
    w.MemberReference(16);
    w.ArraySinglePrimitive(8, PrimitiveArray::FromInt32s({0}));
    w.ArraySingleString(9, 3);
    w.MemberReference(16);
    w.ObjectString(17, "Tower_Lv2");
    w.ObjectString(18, "Tower_Lv3");
    // An empty array still needs its record, because the root refers to id 10.
    w.ArraySingleString(10, 0);
    w.ArraySinglePrimitive(12, PrimitiveArray::FromInt32s({0}));
    w.ArraySingleString(13, 0);

    // Dictionary`2 serializes itself: Version, Comparer, HashSize, and KeyValuePairs once it has
    // held an entry.
    const bool any = !quests.empty();
    // Names and types are parallel lists, so the fourth member must be added to both or to
    // neither.
    std::vector<std::string> dictMembers = {"Version", "Comparer", "HashSize"};
    std::vector<TypeInfo> dictTypes = {TypeInfo::Prim(PrimitiveType::Int32),
                                       TypeInfo::SystemClass(kComparer),
                                       TypeInfo::Prim(PrimitiveType::Int32)};
    if (any) {
        dictMembers.push_back("KeyValuePairs");
        dictTypes.push_back(TypeInfo::SystemClass(kPair + "[]"));
    }
    // No library id is passed: a system class belongs to the core library, which the format
    // implies.
    w.SystemClassWithMembersAndTypes(14, kDictionary, dictMembers, dictTypes);
    w.PrimitiveValue(Primitive::Int32(version));
    // 17 and 18 went to the tower names, so the comparer is 19 and the pair array 20.
    w.MemberReference(19);
    // Buckets of .NET's Dictionary: 3, then 7, 17, 37 ... as it grows.
    std::int32_t buckets = quests.empty()       ? 0
                           : quests.size() <= 3 ? 3
                           : quests.size() <= 7 ? 7
                                                : 17;
    // Five quests give 7 and eight give 17. The choice ends there, so it fits at most 17 quests.
    w.PrimitiveValue(Primitive::Int32(buckets));
    if (any) w.MemberReference(20);
    // The comparer has no members, so its record consists of the class name alone.
    w.SystemClassWithMembersAndTypes(19, kComparer, {}, {});
    if (any) {
        w.BinaryArray(20, ArrayType::Single, {static_cast<std::int32_t>(quests.size())}, {},
                      TypeInfo::SystemClass(kPair));
        // Each pair uses two ids, one for itself and one for its key: -21 and 22, then -23 and 24,
        // and so on.
        std::int32_t next = 21;
        for (std::size_t k = 0; k < quests.size(); ++k) {
            // The pairs are structs stored inside the array, which the formatter marks with
            // negative ids.
            std::int32_t pairId = -(next++);
            // Only the first pair spells out the class. The later ones name -21 and reuse its
            // member names and types, so -21 must stay equal to the first pair's id.
            if (k == 0)
                w.SystemClassWithMembersAndTypes(
                    pairId, kPair, {"key", "value"},
                    {TypeInfo::Of(BinaryType::String), TypeInfo::Prim(PrimitiveType::Double)});
            else
                w.ClassWithId(pairId, -21);
            // Each key is written as a new string, which suits distinct quest names.
            w.ObjectString(next++, quests[k].first);
            w.PrimitiveValue(Primitive::Double(quests[k].second));
        }
    }
    w.MessageEnd();
    return w.Take();
}

}  // namespace SaveTest
