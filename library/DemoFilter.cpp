#include "library/DemoFilter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstring>
#include <ctime>
#include <utility>

#include "core/DecimalText.h"
#include "library/FoldedText.h"

namespace kv {
namespace {

constexpr std::string_view kNoMap = "-1";

// Whether `part` (not empty) occurs in `text`. The texts are short, a
// hundred bytes or so, where the set-up of memmem or of a memchr per
// candidate costs more than the search: each place where the first and the
// last byte agree is found 16 places at a time, and only there is the rest
// compared.
bool Contains(std::string_view text, std::string_view part) {
  const std::size_t size = part.size();
  if (size > text.size()) return false;
  if (size == 1) return std::memchr(text.data(), part[0], text.size()) != nullptr;
  const char* const bytes = text.data();
  const std::size_t starts = text.size() - size + 1;  // the places `part` may start at
  const auto rest_agrees = [&](std::size_t at) {
    return std::memcmp(bytes + at + 1, part.data() + 1, size - 1) == 0;
  };
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(part[0]);
  const __m128i final_byte = _mm_set1_epi8(part[size - 1]);
  // Sixteen starts at a time; the load of their last bytes ends where the
  // text may end.
  const auto block_agrees = [&](std::size_t from, unsigned skipped) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from + size - 1));
    auto candidates = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, first), _mm_cmpeq_epi8(last, final_byte))));
    for (candidates &= ~skipped; candidates != 0; candidates &= candidates - 1) {
      if (rest_agrees(from + static_cast<std::size_t>(__builtin_ctz(candidates)))) return true;
    }
    return false;
  };
  for (; at + 16 <= starts; at += 16) {
    if (block_agrees(at, 0)) return true;
  }
  // The last starts as one more block that ends where they end, leaving out
  // the starts the blocks before have seen.
  if (at > 0 && at < starts) return block_agrees(starts - 16, (1u << (at - (starts - 16))) - 1);
#endif
  for (; at < starts; ++at) {
    if (bytes[at] == part[0] && rest_agrees(at)) return true;
  }
  return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int LocalYear(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (::localtime_r(&time, &local) == nullptr) return 0;
  return local.tm_year + 1900;
}

// A game type word: held in the type's name, or its number whole.
bool MatchesType(const std::string& type, const std::string& text) {
  const std::size_t number = type.rfind('\n');
  if (number == std::string::npos) return Contains(type, text);
  return Contains(std::string_view(type).substr(0, number), text) ||
         std::string_view(type).substr(number + 1) == text;
}

}  // namespace

DemoSearchText SearchTextOf(const DemoEntry& entry, const IndexedDemo* facts) {
  DemoSearchText demo;
  demo.name = FoldedText(entry.demo_name);
  if (facts != nullptr) {
    for (const IndexedPlayer& player : facts->players) {
      demo.players += FoldedText(player.plain_name);
      demo.players += '\n';
    }
    demo.server = FoldedText(facts->server_name);
    if (!facts->game_type.empty() || facts->game_type_number) {
      demo.type = FoldedText(facts->game_type);
      if (facts->game_type_number) {
        demo.type += '\n';
        demo.type += std::to_string(*facts->game_type_number);
      }
    }
    demo.game = FoldedText(facts->game_name);
    demo.year = LocalYear(facts->recorded);
  }
  SetSearchMap(demo, entry.map_name);
  return demo;
}

void SetSearchMap(DemoSearchText& demo, const std::string& map_name) {
  demo.map = map_name != kNoMap ? FoldedText(map_name) : std::string();
  demo.words.clear();
  demo.words.reserve(demo.map.size() + demo.players.size() + demo.server.size() + 2);
  demo.words += demo.map;
  demo.words += '\n';
  demo.words += demo.players;
  demo.words += demo.server;
  demo.words += '\n';
}

DemoFilter::DemoFilter(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, Field>, 5> kPrefixes = {{
      {"map", Field::kMap}, {"player", Field::kPlayer}, {"type", Field::kType}, {"game", Field::kGame},
      {"year", Field::kYear},
  }};
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at == text.size()) break;
    Term term;
    if (text[at] == '-') {
      term.exclude = true;
      ++at;
    }
    // The word up to the next blank outside double quotes, without the
    // quotes; a colon before any quote may end a prefix.
    std::string word;
    std::optional<std::size_t> colon;
    bool quoted = false, in_quotes = false;
    for (; at < text.size() && (in_quotes || !IsBlank(text[at])); ++at) {
      const char c = text[at];
      if (c == '"') {
        in_quotes = !in_quotes;
        quoted = true;
        continue;
      }
      if (c == ':' && !quoted && !colon) colon = word.size();
      word += c;
    }
    word = FoldedText(word);
    if (colon) {
      const std::string_view prefix = std::string_view(word).substr(0, *colon);
      for (const auto& [name, field] : kPrefixes) {
        if (prefix == name) {
          term.field = field;
          word.erase(0, *colon + 1);
          break;
        }
      }
    }
    if (word.empty()) continue;  // a lone "-", "map:" or "": it narrows nothing
    if (term.field == Field::kYear) term.year = ParseDecimal(word).value_or(-1);
    term.text = std::move(word);
    terms_.push_back(std::move(term));
  }
}

bool DemoFilter::Matches(const DemoSearchText& demo) const {
  for (const Term& term : terms_) {
    bool found = false;
    switch (term.field) {
      case Field::kAny: found = Contains(demo.name, term.text) || Contains(demo.words, term.text); break;
      case Field::kMap: found = Contains(demo.map, term.text); break;
      case Field::kPlayer: found = Contains(demo.players, term.text); break;
      case Field::kType: found = MatchesType(demo.type, term.text); break;
      case Field::kGame: found = Contains(demo.game, term.text); break;
      case Field::kYear: found = term.year > 0 && demo.year == term.year; break;
    }
    if (found == term.exclude) return false;
  }
  return true;
}

}  // namespace kv
