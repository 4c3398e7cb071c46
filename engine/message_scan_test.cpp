/*
 * Checks MessageScan::Find against fixed answers and against a plain search for each text on its
 * own. The tests run once for each value of Way, and Scan builds a scanner set to that way, so the
 * same bit masks must come out of all of them. Fixed cases cover short lines, line ends, shared
 * texts and empty texts; random rounds compare with OneByOne.
 */
#include "engine/message_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using Texts = std::array<std::string_view, MessageScan::kMessages>;

// An empty text is found at position 0 even in an empty line, so empty messages need no case of
// their own here.
unsigned OneByOne(const Texts& texts, std::string_view line, unsigned wanted) {
    unsigned found = 0;
    for (int i = 0; i < MessageScan::kMessages; ++i)
        if ((wanted >> i & 1u) != 0 && line.find(texts[static_cast<std::size_t>(i)]) != std::string_view::npos)
            found |= 1u << i;
    return found;
}

// Every way: the processor's own, and those of older processors.
enum class Way { kBest, kNarrow, kPairs };
class MessageScanTest : public testing::TestWithParam<Way> {
protected:
    // UseNarrowSteps changes only a scanner that chose the wide steps, so without AVX2 kNarrow
    // repeats kBest. The result holds its own copies of the texts.
    MessageScan Scan(const Texts& texts) const {
        MessageScan scan;
        if (GetParam() == Way::kNarrow) scan.UseNarrowSteps();
        if (GetParam() == Way::kPairs) scan.UsePairTest();
        scan.Prepare(texts);
        return scan;
    }
};
INSTANTIATE_TEST_SUITE_P(Ways, MessageScanTest, testing::Values(Way::kBest, Way::kNarrow, Way::kPairs));

TEST_P(MessageScanTest, FindsEachMessageWhereverItStands) {
    // Messages 4 and 5 have the same text and so are found together, as 0x30. Message 6 is a
    // single byte, which can begin at a line's last place.
    const Texts texts = {"Connected to ", "upload", "download", "started", "File: ", "File: ", "T", "Disconnected"};
    const MessageScan scan = Scan(texts);
    const std::string filler = "02 Sep 1996 08:02:31 ";
    struct Case {
        std::string line;
        unsigned found;
    } cases[] = {
        {filler + "Connected to Harbour Net at 14400 bps", 0x01},
        {filler + "Zmodem download started", 0x0C},
        {filler + "File: LHA213.ZIP, 405989 bytes", 0x30},
        {"Disconnected", 0x80},                      // shorter than one step
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx T", 0x40},  // one byte at the very end
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxT", 0x40},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxDisconnected", 0x80},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxDisconnecte", 0x00},  // cut short at the end
        {"Connected toConnected toConnected to", 0x00},
        {std::string("up\0load Connected to \xff\xfe download", 32), 0x05},
        {"", 0x00},
    };
    for (const Case& c : cases) EXPECT_EQ(scan.Find(c.line, 0xFF), c.found) << c.line;
    // Only what is asked for.
    EXPECT_EQ(scan.Find(filler + "Zmodem download started", 0x04), 0x04u);
    EXPECT_EQ(scan.Find(filler + "Zmodem download started", 0x01), 0x00u);
}

TEST_P(MessageScanTest, AnEmptyMessageOccursInEveryLine) {
    const MessageScan scan = Scan({"", "a", "", "", "", "", "", ""});
    EXPECT_EQ(scan.Find("", 0x03), 0x01u);
    EXPECT_EQ(scan.Find("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbba", 0xFF), 0xFFu);
    EXPECT_EQ(scan.Find("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", 0x02), 0x00u);
}

// Lines of a small alphabet make near misses and repeats common.
TEST_P(MessageScanTest, AgreesWithSearchingEachMessageOnItsOwn) {
    std::mt19937 random(20261221);
    // The length is given because the zero byte in the alphabet would otherwise end it.
    const std::string alphabet("abAB \t\0\xe9", 8);
    auto text = [&](std::size_t most) {
        std::string t(random() % (most + 1), ' ');
        for (char& c : t) c = alphabet[random() % alphabet.size()];
        return t;
    };
    for (int round = 0; round < 3000; ++round) {
        std::array<std::string, MessageScan::kMessages> owned;
        Texts texts;
        for (std::size_t i = 0; i < owned.size(); ++i) {
            owned[i] = random() % 4 == 0 && i > 0 ? owned[i - 1] : text(5);
            texts[i] = owned[i];
        }
        const MessageScan scan = Scan(texts);
        for (int l = 0; l < 10; ++l) {
            // Up to 70 bytes reaches the short-line search and the stepped ones. At 70 bytes the
            // wide steps begin at 0, 32 and 37; the last drops the 27 places already tried, and
            // place 69 is left to TryLastPlace.
            const std::string line = text(70);
            const unsigned wanted = static_cast<unsigned>(random()) & 0xFF;
            ASSERT_EQ(scan.Find(line, wanted), OneByOne(texts, line, wanted)) << round << ' ' << line;
        }
    }
}

}  // namespace
