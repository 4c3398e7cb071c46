/*
 * Ties the key names of a report format to the fields of ReportFormatRecord, and holds the one
 * current format. FormatKeys is the link: a row gives a name and a pointer to the member it stands
 * for, either a text or a number. FindFormatKey turns a name into its row, through which a caller
 * can reach the field in ReportFormat or in another record of that type. ResetReportFormat walks
 * the same table to clear the fields, then sets the defaults that are not blank or zero.
 */
#include "engine/report_format.h"

#include <string_view>

ReportFormatRecord ReportFormat;

namespace {
using R = ReportFormatRecord;
}

// In each row one of the two member pointers is set and the other is null: the second entry for a
// text, the third for a number. Code using a row picks the field by that, so a row with both null
// would make ResetReportFormat write through a null member pointer. Too few rows for
// kFormatKeyCount would compile and leave such rows at the end. A field without a row is not
// cleared by the loop there.
extern constexpr std::array<FormatKey, kFormatKeyCount> FormatKeys{{
    {"logdescrip", &R::logdescrip, nullptr},
    {"logfile", &R::logfile, nullptr},
    {"logicon", &R::logicon, nullptr},
    {"connectmsg", &R::connectmsg, nullptr},
    {"dconnectmsg", &R::dconnectmsg, nullptr},
    {"monthcor1", &R::monthcor1, nullptr},
    {"monthcorL", &R::monthcorL, nullptr},
    {"monthcorB", &R::monthcorB, nullptr},
    {"monthcorE", &R::monthcorE, nullptr},
    {"datecor1", &R::datecor1, nullptr},
    {"datecorL", &R::datecorL, nullptr},
    {"datecorB", &R::datecorB, nullptr},
    {"datecorE", &R::datecorE, nullptr},
    {"yearcor1", &R::yearcor1, nullptr},
    {"yearcorL", &R::yearcorL, nullptr},
    {"yearcorB", &R::yearcorB, nullptr},
    {"yearcorE", &R::yearcorE, nullptr},
    {"timecor1", &R::timecor1, nullptr},
    {"timecorL", &R::timecorL, nullptr},
    {"timecorB", &R::timecorB, nullptr},
    {"timecorE", &R::timecorE, nullptr},
    {"timeformat", nullptr, &R::timeformat},
    {"ampmcor1", &R::ampmcor1, nullptr},
    {"ampmcorL", &R::ampmcorL, nullptr},
    {"ampmcorB", &R::ampmcorB, nullptr},
    {"ampmcorE", &R::ampmcorE, nullptr},
    {"emonthcor1", &R::emonthcor1, nullptr},
    {"emonthcorL", &R::emonthcorL, nullptr},
    {"emonthcorB", &R::emonthcorB, nullptr},
    {"emonthcorE", &R::emonthcorE, nullptr},
    {"edatecor1", &R::edatecor1, nullptr},
    {"edatecorL", &R::edatecorL, nullptr},
    {"edatecorB", &R::edatecorB, nullptr},
    {"edatecorE", &R::edatecorE, nullptr},
    {"eyearcor1", &R::eyearcor1, nullptr},
    {"eyearcorL", &R::eyearcorL, nullptr},
    {"eyearcorB", &R::eyearcorB, nullptr},
    {"eyearcorE", &R::eyearcorE, nullptr},
    {"etimecor1", &R::etimecor1, nullptr},
    {"etimecorL", &R::etimecorL, nullptr},
    {"etimecorB", &R::etimecorB, nullptr},
    {"etimecorE", &R::etimecorE, nullptr},
    {"etimeformat", nullptr, &R::etimeformat},
    {"eampmcor1", &R::eampmcor1, nullptr},
    {"eampmcorL", &R::eampmcorL, nullptr},
    {"eampmcorB", &R::eampmcorB, nullptr},
    {"eampmcorE", &R::eampmcorE, nullptr},
    {"servicecor1", &R::servicecor1, nullptr},
    {"servicecorL", &R::servicecorL, nullptr},
    {"servicecorB", &R::servicecorB, nullptr},
    {"servicecorE", &R::servicecorE, nullptr},
    {"durcor1", &R::durcor1, nullptr},
    {"durcorL", &R::durcorL, nullptr},
    {"durcorB", &R::durcorB, nullptr},
    {"durcorE", &R::durcorE, nullptr},
    {"costcor1", &R::costcor1, nullptr},
    {"costcorL", &R::costcorL, nullptr},
    {"costcorB", &R::costcorB, nullptr},
    {"costcorE", &R::costcorE, nullptr},
    {"upmsg", &R::upmsg, nullptr},
    {"downmsg", &R::downmsg, nullptr},
    {"beginmsg", &R::beginmsg, nullptr},
    {"endmsg", &R::endmsg, nullptr},
    {"errmsg", &R::errmsg, nullptr},
    {"namecor1", &R::namecor1, nullptr},
    {"namecorL", &R::namecorL, nullptr},
    {"namecorB", &R::namecorB, nullptr},
    {"namecorE", &R::namecorE, nullptr},
    {"namecorM", &R::namecorM, nullptr},
    {"sizecor1", &R::sizecor1, nullptr},
    {"sizecorL", &R::sizecorL, nullptr},
    {"sizecorB", &R::sizecorB, nullptr},
    {"sizecorE", &R::sizecorE, nullptr},
    {"sizecorM", &R::sizecorM, nullptr},
    {"sizeformat", nullptr, &R::sizeformat},
    {"transtimecor1", &R::transtimecor1, nullptr},
    {"transtimecorL", &R::transtimecorL, nullptr},
    {"transtimecorB", &R::transtimecorB, nullptr},
    {"transtimecorE", &R::transtimecorE, nullptr},
    {"transtimecorM", &R::transtimecorM, nullptr},
    {"filtserv", &R::filtserv, nullptr},
    {"filtservinc", nullptr, &R::filtservinc},
    {"filtfile", &R::filtfile, nullptr},
    {"filtfileinc", nullptr, &R::filtfileinc},
    {"filtdatef", &R::filtdatef, nullptr},
    {"filtdatet", &R::filtdatet, nullptr},
    {"filttimef", &R::filttimef, nullptr},
    {"filttimet", &R::filttimet, nullptr},
    {"prefdetser", nullptr, &R::prefdetser},
    {"prefdetupl", nullptr, &R::prefdetupl},
    {"prefdetdow", nullptr, &R::prefdetdow},
    {"prefdetbla", nullptr, &R::prefdetbla},
    {"prefdettot", nullptr, &R::prefdettot},
    {"prefsubses", nullptr, &R::prefsubses},
    {"prefsubday", nullptr, &R::prefsubday},
    {"prefsubwee", nullptr, &R::prefsubwee},
    {"prefsubmon", nullptr, &R::prefsubmon},
    {"prefsubyea", nullptr, &R::prefsubyea},
    {"prefsubgra", nullptr, &R::prefsubgra},
}};

// The clearing loop has to come first, since it would wipe the defaults set after it. Strings and
// numbers from an earlier format do not survive in any field the table lists.
void ResetReportFormat() {
    for (const FormatKey& key : FormatKeys) {
        if (key.text)
            ReportFormat.*key.text = String::Empty();
        else
            ReportFormat.*key.number = 0;
    }
    // These four texts start out filled in rather than empty; the two times run from the first to
    // the last second of a day.
    ReportFormat.filtdatef = "00/00/00";
    ReportFormat.filtdatet = "00/00/00";
    ReportFormat.filttimef = "00:00:00";
    ReportFormat.filttimet = "23:59:59";
    // The numbers not set here stay at the 0 from the loop, among them timeformat, sizeformat,
    // prefdettot and prefsubses.
    ReportFormat.filtservinc = 1;
    ReportFormat.filtfileinc = 1;
    ReportFormat.prefdetser = 1;
    ReportFormat.prefdetupl = 1;
    ReportFormat.prefdetdow = 1;
    ReportFormat.prefsubgra = 1;
}

// Compares whole names in table order, with case counting: "filtserv" does not stop at
// "filtservinc", and "Filtserv" finds nothing. The row returned belongs to the table, so the
// pointer stays good for the whole run and is not to be freed.
const FormatKey* FindFormatKey(std::string_view name) {
    for (const FormatKey& key : FormatKeys)
        if (name == key.name) return &key;
    // An unknown or empty name ends here, so the result must be tested before use.
    return nullptr;
}
