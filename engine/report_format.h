// The report format in use: the 99 keys of a CFG file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "kit/string.h"

// One record for the whole process. Fields are in key order, the order in
// which a CFG file is written and in which a key read from one is looked up;
// each field is named after its key.
struct ReportFormatRecord {
    // Identity
    String logdescrip;
    String logfile;
    String logicon;
    // Connection messages
    String connectmsg;
    String dconnectmsg;
    // Date and time of a log line
    String monthcor1, monthcorL, monthcorB, monthcorE;
    String datecor1, datecorL, datecorB, datecorE;
    String yearcor1, yearcorL, yearcorB, yearcorE;
    String timecor1, timecorL, timecorB, timecorE;
    std::int16_t timeformat = 0;  // 1: 12-hour times with an AM/PM field
    String ampmcor1, ampmcorL, ampmcorB, ampmcorE;
    // End (offline) date and time
    String emonthcor1, emonthcorL, emonthcorB, emonthcorE;
    String edatecor1, edatecorL, edatecorB, edatecorE;
    String eyearcor1, eyearcorL, eyearcorB, eyearcorE;
    String etimecor1, etimecorL, etimecorB, etimecorE;
    std::int16_t etimeformat = 0;
    String eampmcor1, eampmcorL, eampmcorB, eampmcorE;
    // Connection data
    String servicecor1, servicecorL, servicecorB, servicecorE;
    String durcor1, durcorL, durcorB, durcorE;
    String costcor1, costcorL, costcorB, costcorE;
    // Transfer messages
    String upmsg;
    String downmsg;
    String beginmsg;
    String endmsg;
    String errmsg;
    // Transfer data
    String namecor1, namecorL, namecorB, namecorE, namecorM;
    String sizecor1, sizecorL, sizecorB, sizecorE, sizecorM;
    std::int16_t sizeformat = 0;  // non-zero: sizes are kilobytes
    String transtimecor1, transtimecorL, transtimecorB, transtimecorE, transtimecorM;
    // Criteria
    String filtserv;
    std::int16_t filtservinc = 0;
    String filtfile;
    std::int16_t filtfileinc = 0;
    String filtdatef;  // dd/mm/yy, "00/00/00": from the first dated line
    String filtdatet;  // dd/mm/yy, "00/00/00": today
    String filttimef;  // hh:mm:ss
    String filttimet;
    // Detail report switches (non-zero: on)
    std::int16_t prefdetser = 0;
    std::int16_t prefdetupl = 0;
    std::int16_t prefdetdow = 0;
    std::int16_t prefdetbla = 0;
    std::int16_t prefdettot = 0;
    std::int16_t prefsubses = 0;
    std::int16_t prefsubday = 0;
    std::int16_t prefsubwee = 0;
    std::int16_t prefsubmon = 0;
    std::int16_t prefsubyea = 0;
    std::int16_t prefsubgra = 0;
};

// Null texts and zero shorts until ResetReportFormat runs.
extern ReportFormatRecord ReportFormat;

// All 99 fields to their defaults; touches nothing else.
void ResetReportFormat();

// The one list of keys: name and field, in key order. Exactly one of text
// and number is set.
struct FormatKey {
    const char* name;
    String ReportFormatRecord::*text;
    std::int16_t ReportFormatRecord::*number;
};
inline constexpr std::size_t kFormatKeyCount = 99;
extern const std::array<FormatKey, kFormatKeyCount> FormatKeys;

// The key of that exact, case-sensitive name, or nullptr.
const FormatKey* FindFormatKey(std::string_view name);
