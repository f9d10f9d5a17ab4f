// UTF-8 as the binary formatter uses it: strings are written as UTF-8 of their UTF-16 text, and
// chars one code unit at a time (a surrogate pair becomes one four-byte sequence).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::Nrbf::Utf8 {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool IsValid(std::string_view bytes);

// Copies the bytes, replacing every ill-formed sequence by U+FFFD, which is what .NET's decoder
// does with them; the result is always valid UTF-8.
std::string Sanitize(std::string_view bytes);

// Decodes one sequence at `p` (at most `left` bytes). Returns its length (1..4) and the code point,
// or 0 when it is ill-formed or cut short.
std::size_t DecodeOne(const std::uint8_t* p, std::size_t left, char32_t& cp);

// Appends the UTF-8 of a code point (an unpaired surrogate becomes U+FFFD, as .NET writes it).
void Append(std::string& out, char32_t cp);

// UTF-16 code units to UTF-8, pairing surrogates.
std::string FromUtf16(std::u16string_view units);

}  // namespace Engine::Nrbf::Utf8
