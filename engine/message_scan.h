// The messages a log line is tested for, all looked for in one pass.
#pragma once

#include <array>
#include <string>
#include <string_view>

class MessageScan {
public:
    static constexpr int kMessages = 8;

    MessageScan();

    // The message texts, by number; an empty text occurs in every line.
    void Prepare(const std::array<std::string_view, kMessages>& texts);

    // Bit i set when message i is wanted and occurs in the line, byte for
    // byte. The same answers as testing each message on its own.
    unsigned Find(std::string_view line, unsigned wanted) const;

    // The ways of older processors, so that tests try them too.
    void UseNarrowSteps() {
        if (way_ == Way::kWideNibbles) way_ = Way::kNibbles;
    }
    void UsePairTest() { way_ = Way::kPairs; }

private:
    // One entry per distinct non-empty text, with the messages that have it.
    struct Pattern {
        std::string text;
        unsigned messages = 0;
        // The text's first two bytes, each repeated over one step of places.
        alignas(16) char first[16] = {};
        alignas(16) char second[16] = {};
    };
    std::array<Pattern, kMessages> patterns_;
    int count_ = 0;
    unsigned everywhere_ = 0;  // messages whose text is empty
    unsigned singleBytes_ = 0;  // patterns one byte long
    static constexpr unsigned kWantedSets = 1u << kMessages;
    std::array<unsigned char, kWantedSets> patternsOf_{};  // by the messages wanted
    enum class Way { kPairs, kNibbles, kWideNibbles };
    Way way_ = Way::kPairs;
    // Pattern k is bucket k (bit k) of four nibble tables: a place whose byte
    // and next byte pass all four for bit k begins with pattern k's first
    // two bytes.
    alignas(16) unsigned char firstLow_[16] = {}, firstHigh_[16] = {};
    alignas(16) unsigned char secondLow_[16] = {}, secondHigh_[16] = {};

    // One search: the line, the patterns still open, what was found.
    struct Search {
        const char* s;
        std::size_t n;
        unsigned open;
        unsigned wanted;
        unsigned found;
    };
    void FindByWideNibbles(Search& search) const;
    void FindByNibbles(Search& search) const;
    void FindByPairs(Search& search) const;
    void TryPlace(Search& search, std::size_t place, unsigned k) const;
    void TryPlaces(Search& search, std::size_t at, unsigned places) const;
    void TryLastPlace(Search& search) const;

};
