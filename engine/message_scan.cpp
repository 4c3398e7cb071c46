#include "engine/message_scan.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/same_bytes.h"

namespace {

// Places tried in one step, and the bytes a step reads.
constexpr std::size_t kStep = 16;
constexpr std::size_t kWideStep = 32;

#if defined(__x86_64__)
__m128i Load(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
__m128i Aligned(const void* at) { return _mm_load_si128(static_cast<const __m128i*>(at)); }

// The buckets of each byte: those of its low nibble that are also those of
// its high nibble.
__attribute__((target("ssse3"))) inline __m128i Buckets(__m128i bytes, __m128i low, __m128i high) {
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i lows = _mm_and_si128(bytes, nibble);
    const __m128i highs = _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble);
    return _mm_and_si128(_mm_shuffle_epi8(low, lows), _mm_shuffle_epi8(high, highs));
}

__attribute__((target("avx2"))) inline __m256i Buckets(__m256i bytes, __m256i low, __m256i high) {
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i lows = _mm256_and_si256(bytes, nibble);
    const __m256i highs = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble);
    return _mm256_and_si256(_mm256_shuffle_epi8(low, lows), _mm256_shuffle_epi8(high, highs));
}
#endif

}  // namespace

// Byte shuffles came with SSSE3, on 32 bytes with AVX2; processors with
// neither take the pair test.
MessageScan::MessageScan() {
#if defined(__x86_64__)
    way_ = __builtin_cpu_supports("avx2") ? Way::kWideNibbles
           : __builtin_cpu_supports("ssse3") ? Way::kNibbles
                                             : Way::kPairs;
#endif
}

void MessageScan::Prepare(const std::array<std::string_view, kMessages>& texts) {
    count_ = 0;
    everywhere_ = 0;
    singleBytes_ = 0;
    for (int i = 0; i < kMessages; ++i) {
        const std::string_view text = texts[static_cast<std::size_t>(i)];
        const unsigned bit = 1u << i;
        if (text.empty()) {
            everywhere_ |= bit;
            continue;
        }
        int k = 0;
        while (k < count_ && patterns_[static_cast<std::size_t>(k)].text != text) ++k;
        Pattern& pattern = patterns_[static_cast<std::size_t>(k)];
        if (k == count_) {
            pattern.text.assign(text);
            pattern.messages = 0;
            std::memset(pattern.first, text[0], sizeof pattern.first);
            std::memset(pattern.second, text.size() > 1 ? text[1] : '\0', sizeof pattern.second);
            if (text.size() == 1) singleBytes_ |= 1u << k;
            ++count_;
        }
        pattern.messages |= bit;
    }
    for (unsigned wanted = 0; wanted < kWantedSets; ++wanted) {
        unsigned open = 0;
        for (int k = 0; k < count_; ++k)
            if ((patterns_[static_cast<std::size_t>(k)].messages & wanted) != 0) open |= 1u << k;
        patternsOf_[wanted] = static_cast<unsigned char>(open);
    }
    std::memset(firstLow_, 0, sizeof firstLow_);
    std::memset(firstHigh_, 0, sizeof firstHigh_);
    std::memset(secondLow_, 0, sizeof secondLow_);
    std::memset(secondHigh_, 0, sizeof secondHigh_);
    for (int k = 0; k < count_; ++k) {
        const std::string& text = patterns_[static_cast<std::size_t>(k)].text;
        const auto bucket = static_cast<unsigned char>(1u << k);
        const auto first = static_cast<unsigned char>(text[0]);
        firstLow_[first & 15] |= bucket;
        firstHigh_[first >> 4] |= bucket;
        if (text.size() == 1) {  // any byte may follow
            for (int nibble = 0; nibble < 16; ++nibble) {
                secondLow_[nibble] |= bucket;
                secondHigh_[nibble] |= bucket;
            }
        } else {
            const auto second = static_cast<unsigned char>(text[1]);
            secondLow_[second & 15] |= bucket;
            secondHigh_[second >> 4] |= bucket;
        }
    }
}

unsigned MessageScan::Find(std::string_view line, unsigned wanted) const {
    wanted &= kWantedSets - 1;
    Search search{line.data(), line.size(), patternsOf_[wanted], wanted, everywhere_ & wanted};
    if (search.open == 0) return search.found;
#if defined(__x86_64__)
    // A step reads one byte past its places, so a line shorter than one
    // step and a byte is searched message by message.
    if (way_ == Way::kWideNibbles && search.n >= kWideStep + 1) {
        FindByWideNibbles(search);
        return search.found;
    }
    if (search.n >= kStep + 1) {
        if (way_ == Way::kPairs) FindByPairs(search);
        else FindByNibbles(search);
        return search.found;
    }
#endif
    for (unsigned o = search.open; o != 0; o &= o - 1) {
        const Pattern& pattern = patterns_[static_cast<std::size_t>(__builtin_ctz(o))];
        if (line.find(pattern.text) != std::string_view::npos) search.found |= pattern.messages & wanted;
    }
    return search.found;
}

// The rest of pattern k at a place where its first two bytes agree.
inline void MessageScan::TryPlace(Search& search, std::size_t place, unsigned k) const {
    const Pattern& pattern = patterns_[k];
    const std::size_t m = pattern.text.size();
    if (m > search.n - place) return;
    if (m > 2 && !SameBytes(search.s + place + 2, pattern.text.data() + 2, m - 2)) return;
    search.found |= pattern.messages & search.wanted;
    search.open &= ~(1u << k);
}

// Places at.. whose bits are set in places: the patterns still open that
// begin there with the place's two bytes, looked up again in the nibble
// tables (reading back the step's vector of buckets stalls the processor).
inline void MessageScan::TryPlaces(Search& search, std::size_t at, unsigned places) const {
    for (; places != 0; places &= places - 1) {
        const std::size_t place = at + static_cast<std::size_t>(__builtin_ctz(places));
        const auto first = static_cast<unsigned char>(search.s[place]);
        const auto second = static_cast<unsigned char>(search.s[place + 1]);
        unsigned buckets = firstLow_[first & 15] & firstHigh_[first >> 4] & secondLow_[second & 15] &
                           secondHigh_[second >> 4] & search.open;
        for (; buckets != 0; buckets &= buckets - 1) TryPlace(search, place, static_cast<unsigned>(__builtin_ctz(buckets)));
        if (search.open == 0) return;
    }
}

// The steps end one place short of the line: only a one-byte pattern can
// still begin at its last place.
inline void MessageScan::TryLastPlace(Search& search) const {
    for (unsigned o = search.open & singleBytes_; o != 0; o &= o - 1) {
        const Pattern& pattern = patterns_[static_cast<std::size_t>(__builtin_ctz(o))];
        if (search.s[search.n - 1] == pattern.text[0]) search.found |= pattern.messages & search.wanted;
    }
}

#if defined(__x86_64__)

// Every place of the line is tried for all patterns at once, a step of
// places at a time: each byte and the byte after it are looked up by their
// nibbles in the tables of first and second bytes, which leaves at each
// place the patterns that begin with those two bytes; only those are
// compared in full. The last step goes back to end at the line's last place
// but one, leaving out the places already tried.
__attribute__((target("ssse3"))) void MessageScan::FindByNibbles(Search& search) const {
    const __m128i firstLow = Aligned(firstLow_), firstHigh = Aligned(firstHigh_);
    const __m128i secondLow = Aligned(secondLow_), secondHigh = Aligned(secondHigh_);
    const std::size_t last = search.n - kStep - 1;  // where the last step begins
    for (std::size_t i = 0;; i += kStep) {
        const std::size_t at = i < last ? i : last;
        const __m128i both = _mm_and_si128(Buckets(Load(search.s + at), firstLow, firstHigh),
                                           Buckets(Load(search.s + at + 1), secondLow, secondHigh));
        const __m128i open = _mm_and_si128(both, _mm_set1_epi8(static_cast<char>(search.open)));
        const unsigned places = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(open, _mm_setzero_si128())));
        const unsigned keep = (0xFFFFu << (i - at)) & 0xFFFFu;
        if ((places & keep) != 0) {
            TryPlaces(search, at, places & keep);
            if (search.open == 0) return;
        }
        if (at == last) break;
    }
    TryLastPlace(search);
}

__attribute__((target("avx2"))) void MessageScan::FindByWideNibbles(Search& search) const {
    const __m256i firstLow = _mm256_broadcastsi128_si256(Aligned(firstLow_));
    const __m256i firstHigh = _mm256_broadcastsi128_si256(Aligned(firstHigh_));
    const __m256i secondLow = _mm256_broadcastsi128_si256(Aligned(secondLow_));
    const __m256i secondHigh = _mm256_broadcastsi128_si256(Aligned(secondHigh_));
    const std::size_t last = search.n - kWideStep - 1;
    for (std::size_t i = 0;; i += kWideStep) {
        const std::size_t at = i < last ? i : last;
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(search.s + at));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(search.s + at + 1));
        const __m256i both =
            _mm256_and_si256(Buckets(here, firstLow, firstHigh), Buckets(next, secondLow, secondHigh));
        const __m256i open = _mm256_and_si256(both, _mm256_set1_epi8(static_cast<char>(search.open)));
        const unsigned places =
            ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(open, _mm256_setzero_si256())));
        const unsigned keep = ~0u << (i - at);
        if ((places & keep) != 0) {
            TryPlaces(search, at, places & keep);
            if (search.open == 0) return;
        }
        if (at == last) break;
    }
    TryLastPlace(search);
}

// The same places with SSE2 alone: each pattern's first two bytes are
// compared on their own.
void MessageScan::FindByPairs(Search& search) const {
    const std::size_t last = search.n - kStep - 1;
    for (std::size_t i = 0;; i += kStep) {
        const std::size_t at = i < last ? i : last;
        const unsigned keep = (0xFFFFu << (i - at)) & 0xFFFFu;
        const __m128i here = Load(search.s + at);
        const __m128i next = Load(search.s + at + 1);
        for (unsigned o = search.open; o != 0; o &= o - 1) {
            const unsigned k = static_cast<unsigned>(__builtin_ctz(o));
            const Pattern& pattern = patterns_[k];
            const __m128i firstEqual = _mm_cmpeq_epi8(here, Aligned(pattern.first));
            unsigned places = static_cast<unsigned>(_mm_movemask_epi8(
                pattern.text.size() == 1 ? firstEqual
                                         : _mm_and_si128(firstEqual, _mm_cmpeq_epi8(next, Aligned(pattern.second)))));
            for (places &= keep; places != 0 && (search.open >> k & 1u) != 0; places &= places - 1)
                TryPlace(search, at + static_cast<std::size_t>(__builtin_ctz(places)), k);
        }
        if (search.open == 0) return;
        if (at == last) break;
    }
    TryLastPlace(search);
}

#endif
