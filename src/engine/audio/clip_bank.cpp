/*
 * Turns a JSON sound table into clips in two stages. ParseSoundTable walks the document, checks
 * names and ranges, and builds plain recipes; ClipBank::Render then synthesises those on several
 * threads and collects the results. Load and Parse differ only in where the JSON comes from and
 * chain both stages, so a bad document is refused before any sample is computed. Optional fields
 * overwrite a recipe's defaults only when present.
 */
#include "engine/audio/clip_bank.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <thread>

namespace Engine {

namespace {

// Calls Fail on the offending member rather than on the object, so the error points at the field
// itself. The list must name every field its caller reads: one left out would be refused here
// before it is read.
void RejectUnknownFields(const JsonNode& node, std::initializer_list<std::string_view> known) {
    for (const auto& [key, member] : node.Members())
        if (std::find(known.begin(), known.end(), key) == known.end())
            member.Fail(fmt::format("unknown field \"{}\"", key));
}

// Matching is exact, so "Sine" is refused where "sine" is accepted. On a mismatch the table itself
// supplies the message, which therefore stays right when a name is added.
template <class E>
E ParseName(const JsonNode& node, std::initializer_list<std::pair<std::string_view, E>> names) {
    std::string text = node.String();
    for (const auto& [name, value] : names)
        if (text == name) return value;
    std::string list;
    for (const auto& [name, value] : names)
        list += fmt::format("{}{}", list.empty() ? "" : ", ", name);
    node.Fail(fmt::format("\"{}\" is not one of {}", text, list));
}

Waveform ParseWave(const JsonNode& node) {
    return ParseName<Waveform>(node, {{"sine", Waveform::Sine},
                                      {"square", Waveform::Square},
                                      {"triangle", Waveform::Triangle},
                                      {"saw", Waveform::Saw},
                                      {"noise", Waveform::Noise}});
}

// A frequency written as one number or as [start, end].
std::pair<float, float> ParseRange(const JsonNode& node, float min, float max) {
    // Both ends are held to the same limits but not to an order, so [1500, 900] is a valid fall. A
    // single 440 becomes {440, 440}, which does not move.
    if (node.raw().is_array()) {
        if (node.Size() != 2) node.Fail("expected one number or [start, end]");
        return {node[0].FloatIn(min, max), node[1].FloatIn(min, max)};
    }
    float v = node.FloatIn(min, max);
    return {v, v};
}

constexpr float kMinHz = 20.0f, kMaxHz = 20000.0f;
constexpr float kLongest = 10.0f;  // seconds; anything longer is a typo, not a sound effect

// The stages are limited one by one and not as a sum, because FittedEnvelope later shrinks them to
// the note's length. Sustain is a level, hence 0 to 1 instead of seconds.
Envelope ParseEnvelope(const JsonNode& node) {
    RejectUnknownFields(node, {"attack", "decay", "sustain", "release"});
    Envelope e;
    if (node.Has("attack")) e.attack = node["attack"].FloatIn(0, kLongest);
    if (node.Has("decay")) e.decay = node["decay"].FloatIn(0, kLongest);
    if (node.Has("sustain")) e.sustain = node["sustain"].FloatIn(0, 1);
    if (node.Has("release")) e.release = node["release"].FloatIn(0, kLongest);
    return e;
}

SoundEntry ParseSound(const std::string& name, const JsonNode& node) {
    RejectUnknownFields(node, {"volume", "wave", "pitch", "sweep", "sweepTime", "duration", "duty",
                               "envelope", "vibrato", "noise", "voice2", "lowPass", "highPass",
                               "notes", "peak", "stereo", "seed"});
    SoundEntry entry;
    entry.name = name;
    SoundRecipe& r = entry.recipe;
    ToneRecipe& t = r.tone;
    if (node.Has("volume")) entry.volume = node["volume"].FloatIn(0, 1);
    t.wave = ParseWave(node["wave"]);
    if (node.Has("pitch")) std::tie(t.startHz, t.endHz) = ParseRange(node["pitch"], kMinHz, kMaxHz);
    if (node.Has("sweep"))
        t.sweep = ParseName<SweepCurve>(node["sweep"], {{"linear", SweepCurve::Linear},
                                                        {"exponential", SweepCurve::Exponential},
                                                        {"easeOut", SweepCurve::EaseOut},
                                                        {"easeIn", SweepCurve::EaseIn}});
    if (node.Has("sweepTime")) t.sweepTime = node["sweepTime"].FloatIn(0, kLongest);
    if (node.Has("duty")) t.duty = node["duty"].FloatIn(0.05f, 0.95f);
    if (node.Has("envelope")) t.envelope = ParseEnvelope(node["envelope"]);
    // Both fields are read without a Has test, since AddNote applies vibrato only when rate and
    // depth are both non-zero.
    if (node.Has("vibrato")) {
        JsonNode v = node["vibrato"];
        RejectUnknownFields(v, {"hz", "semitones"});
        t.vibratoHz = v["hz"].FloatIn(0, 30);
        t.vibratoSemitones = v["semitones"].FloatIn(0, 12);
    }
    if (node.Has("noise")) t.noise = node["noise"].FloatIn(0, 1);
    // Setting t.voice2 is what makes AddNote run a second oscillator. The ratio multiplies the
    // main pitch, so 2 over 440 Hz sounds at 880 Hz.
    if (node.Has("voice2")) {
        JsonNode v = node["voice2"];
        RejectUnknownFields(v, {"wave", "ratio", "gain"});
        SecondVoice voice;
        voice.wave = ParseWave(v["wave"]);
        if (v.Has("ratio")) voice.ratio = v["ratio"].FloatIn(0.01f, 16);
        if (v.Has("gain")) voice.gain = v["gain"].FloatIn(0, 4);
        t.voice2 = voice;
    }
    if (node.Has("lowPass"))
        std::tie(t.lowPassStartHz, t.lowPassEndHz) = ParseRange(node["lowPass"], kMinHz, kMaxHz);
    if (node.Has("highPass")) t.highPassHz = node["highPass"].FloatIn(kMinHz, kMaxHz);
    if (node.Has("peak")) r.peak = node["peak"].FloatIn(0.01f, 1);
    if (node.Has("stereo")) r.channels = node["stereo"].Bool() ? 2 : 1;
    if (node.Has("seed")) r.seed = static_cast<std::uint32_t>(node["seed"].IntIn(0, 1 << 30));

    if (node.Has("notes")) {
        JsonNode notes = node["notes"];
        // An empty list is refused because Synthesize takes it to mean one tone of the given
        // duration.
        if (!notes.raw().is_array() || notes.Size() == 0) notes.Fail("expected a list of notes");
        for (const JsonNode& n : notes.Items()) {
            RejectUnknownFields(n, {"at", "length", "semitones", "gain", "pan"});
            NoteEvent e;
            e.at = n["at"].FloatIn(0, kLongest);
            e.length = n["length"].FloatIn(0.005f, kLongest);
            if (n.Has("semitones")) e.semitones = n["semitones"].FloatIn(-48, 48);
            if (n.Has("gain")) e.gain = n["gain"].FloatIn(0, 4);
            if (n.Has("pan")) e.pan = n["pan"].FloatIn(-1, 1);
            // Start and length can each pass alone and still end too late together: 9.5 + 1 gives
            // 10.5 s.
            if (e.at + e.length > kLongest) n.Fail("the note ends after 10 s");
            r.notes.push_back(e);
        }
        // RecipeFrames ignores the duration once there are notes, so a value here would have no
        // effect.
        if (node.Has("duration"))
            node["duration"].Fail("a sound with notes takes its length from them");
    } else {
        r.duration = node["duration"].FloatIn(0.01f, kLongest);
    }
    return entry;
}

MusicRecipe ParseMusic(const JsonNode& node) {
    RejectUnknownFields(node, {"tempo", "bars", "root", "progression", "mix", "peak", "seed"});
    MusicRecipe m;
    m.tempo = node["tempo"].FloatIn(40, 240);
    m.bars = node["bars"].IntIn(1, 32);
    // The bass plays 24 semitones below the root, so 36 still leaves it at note 12 or higher.
    // RenderMusic does not set a pitch for notes of 0 or less.
    if (node.Has("root")) m.root = node["root"].IntIn(36, 84);
    if (node.Has("progression")) {
        JsonNode p = node["progression"];
        if (!p.raw().is_array() || p.Size() == 0) p.Fail("expected a list of chord numerals");
        // Drops the default chords first; otherwise the file's chords would be appended to them.
        m.progression.clear();
        for (const JsonNode& c : p.Items()) {
            auto chord = ParseChordDegree(c.String());
            if (!chord)
                c.Fail(
                    fmt::format("\"{}\" is not a chord numeral (I..VII, ii, vi...)", c.String()));
            m.progression.push_back(*chord);
        }
    }
    if (node.Has("mix")) {
        JsonNode mix = node["mix"];
        RejectUnknownFields(mix, {"drums", "bass", "chords", "lead"});
        if (mix.Has("drums")) m.drums = mix["drums"].FloatIn(0, 2);
        if (mix.Has("bass")) m.bass = mix["bass"].FloatIn(0, 2);
        if (mix.Has("chords")) m.chords = mix["chords"].FloatIn(0, 2);
        if (mix.Has("lead")) m.lead = mix["lead"].FloatIn(0, 2);
    }
    if (node.Has("peak")) m.peak = node["peak"].FloatIn(0.01f, 1);
    if (node.Has("seed")) m.seed = static_cast<std::uint32_t>(node["seed"].IntIn(0, 1 << 30));
    // Four beats a bar, 60 / tempo seconds each: 32 bars at tempo 128 last exactly 60 s and pass,
    // while at 124 they last 61.9 s and fail.
    if (m.bars * 4 * 60.0 / m.tempo > 60) node.Fail("the loop is longer than a minute");
    return m;
}

}  // namespace

SoundTable ParseSoundTable(const JsonDoc& doc, std::span<const std::string_view> requiredKeys) {
    JsonNode root = doc.Root();
    RejectUnknownFields(root, {"sounds", "music"});
    SoundTable table;
    JsonNode sounds = root["sounds"];
    for (const auto& [name, node] : sounds.Members()) {
        // Find looks through the sounds before the loop, so a sound of this name would hide the
        // music from it.
        if (name == ClipBank::kMusicName)
            node.Fail("\"music\" is the loop's name; its recipe goes under /music");
        table.sounds.push_back(ParseSound(name, node));
    }
    for (std::string_view key : requiredKeys) {
        bool found = std::any_of(table.sounds.begin(), table.sounds.end(),
                                 [&](const SoundEntry& e) { return e.name == key; });
        if (!found) sounds.Fail(fmt::format("no recipe for the sound \"{}\"", key));
    }
    table.music = ParseMusic(root["music"]);
    return table;
}

ClipBank ClipBank::Render(const SoundTable& table) {
    // Each clip is rendered independently of the others, so the split over threads changes
    // nothing but the time start-up takes.
    const std::size_t jobs = table.sounds.size() + 1;
    // Sized before the workers start and not resized after, so each can store into its own slot
    // without a lock. Slot 0 is the loop and slot i holds sounds[i - 1].
    std::vector<std::shared_ptr<AudioClip>> made(jobs);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to one worker; a worker stops at its first index
        // past the end.
        for (std::size_t i = next++; i < jobs; i = next++) {
            auto clip = std::make_shared<AudioClip>();
            if (i == 0) {
                clip->name = std::string(kMusicName);
                clip->pcm = RenderMusic(table.music);
            } else {
                const SoundEntry& e = table.sounds[i - 1];
                clip->name = e.name;
                clip->volume = e.volume;
                clip->pcm = Synthesize(e.recipe);
            }
            made[i] = std::move(clip);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the lower bound then leaves the
    // calling thread to do the work alone.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::jthread> pool;
    // Counts from 1 because the calling thread runs work() too: with 4 threads the pool holds 3.
    for (unsigned k = 1; k < threads; ++k)
        pool.emplace_back(work);
    work();
    // The join must come before made is read: until then other workers may still be writing their
    // slots.
    pool.clear();  // joins

    ClipBank bank;
    bank.music_ = made[0];
    for (std::size_t i = 1; i < jobs; ++i)
        bank.sounds_.push_back(made[i]);
    return bank;
}

ClipBank ClipBank::Load(const std::filesystem::path& file,
                        std::span<const std::string_view> requiredKeys) {
    return Render(ParseSoundTable(JsonDoc::Load(file), requiredKeys));
}

ClipBank ClipBank::Parse(const std::string& text, const std::string& fileName,
                         std::span<const std::string_view> requiredKeys) {
    return Render(ParseSoundTable(JsonDoc::Parse(text, fileName), requiredKeys));
}

// A linear search for an exact match. In a default-constructed bank even "music" gives null, as no
// loop has been set.
ClipPtr ClipBank::Find(std::string_view name) const {
    for (const ClipPtr& c : sounds_)
        if (c->name == name) return c;
    if (name == kMusicName) return music_;
    return nullptr;
}

}  // namespace Engine
