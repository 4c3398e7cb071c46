/*
 * Gives the kit one constant table that pairs numbers with the program's texts: file patterns and
 * names, dialog titles and one-line descriptions of commands.
 */
#include "app/string_table.h"

#include <iterator>

#include "kit/app.h"

namespace {

// The numbers rise but leave gaps, so a position is not the number less 1000: 1011 stands at index
// 9. Some texts appear under two numbers, such as 1000 and 1006, and changing one leaves the other
// as it is. The trailing space of 1003 belongs to the text.
const StringTableEntry kStrings[] = {
    {1000, "*.CFG"},
    {1001, "CFG"},
    {1002, "Quorvant"},
    {1003, "Save changes to "},
    {1004, "Quorvant"},
    {1005, "Save Report Format"},
    {1006, "*.CFG"},
    {1007, "UNTITLED.CFG"},
    {1008, "*"},
    {1011, "Open a report format file"},
    {1012, "Create a new report format file"},
    {1013, "Save the report format file"},
    {1014, "Print the report text"},
    {1016, "Set up global cost information"},
    {1017, "Define what is included in the reports"},
    {1018, "Define the format of the detail report"},
    {1019, "View a summary report of services"},
    {1020, "View a detail report of connections"},
    {1021, "View the online help contents"},
    {1022, "View information about the product"},
    {1023, "Quorvant Report Format File"},
    {1025, "Find text in the report"},
    {1026, "Find the next occurrence of the text"},
    {1027, "Set up program preferences"},
    {1028, "View the online help index"},
    {1029, "Select all text in the report"},
    {1030, "Deselect the selected text in the report"},
    {1032, "Find Communication Program Log File"},
    {1033, "Define the log file characteristics"},
    {1034, "View help on using the online help"},
    {1035, "defaultfnt"},
    {1037, "View graphic charts of usage"},
    {1038, "Save the report text to a file"},
    {1039, "Copy the selected text to the clipboard"},
    {1040, "Delete the report format file"},
};

}  // namespace

void RegisterProgramStrings() {
    // The count is taken from the array, so a new row needs no other change.
    GuiRegisterStringTable(kStrings, static_cast<int>(std::size(kStrings)));
}
