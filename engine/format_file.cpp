#include "engine/format_file.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/file_paths.h"
#include "engine/log_fields.h"
#include "engine/report_format.h"
#include "engine/status_text.h"
#include "engine/window_objects.h"
#include "kit/app.h"
#include "kit/files.h"
#include "kit/messages.h"
#include "kit/textfile.h"

String CurrentFormatFile;
std::int16_t FormatModifiedFlag = 0;

namespace {

constexpr int kErrorStyle = MB_MOVEABLE | MB_ERROR;  // 0x4040
constexpr int kCommentString = 1008;
constexpr int kFileTitleString = 1023;

// A string of the program's table; the engine also runs without the shell's
// table (tests, tools), so each has its text as a fallback.
String TableText(int id, const char* fallback) {
    String text = GuiStrTable(id);
    return text.IsNull() ? String(fallback) : text;
}

// An existing file that cannot be opened for writing, or a path that names
// a directory, cannot be saved to.
bool TargetWritable(const String& path) {
    std::error_code error;
    const std::filesystem::path target(path.Std());
    if (std::filesystem::is_directory(target, error)) return false;
    if (!std::filesystem::exists(target, error)) return true;
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool WriteFormat(TextFile& file) {
    bool ok = true;
    const String comment = TableText(kCommentString, "*");
    ok &= file.WriteTextLine(comment);
    ok &= file.WriteTextLine(comment + TableText(kFileTitleString, "Quorvant Report Format File"));
    ok &= file.WriteTextLine(comment);
    String line;
    for (const FormatKey& key : FormatKeys) {
        line.Assign(key.name);
        line += " = '";
        if (key.text)
            line += ReportFormat.*key.text;
        else
            line += GuiStr(static_cast<long>(ReportFormat.*key.number));
        line += '\'';
        ok &= file.WriteTextLine(line);
    }
    ok &= file.Flush();
    return ok;
}

void WriteFailed() { GuiInvokeMsg(MSG_FORMAT_WRITE_FAILED, kErrorStyle, &MainWindow); }

}  // namespace

void LoadFormatFile(const String& path) {
    TextFile file;
    if (file.Open(path, TEXT_READ) != 0) {
        GuiInvokeMsg(MSG_FORMAT_OPEN_FAILED, kErrorStyle, &MainWindow);
        return;
    }
    ResetReportFormat();
    const String comment = TableText(kCommentString, "*");
    String line;
    while (file.ReadTextLine(line)) {
        if (line.Length() < 3 || line.View().starts_with(comment.View())) continue;
        ParseFormatLine(line);
    }
    file.Close();
}

void ParseFormatLine(const String& line) {
    const std::string_view text = line.View();
    const long n = static_cast<long>(text.size());
    const std::size_t equals = text.find('=');
    const long p = equals == std::string_view::npos ? -1 : static_cast<long>(equals);
    if (p - 1 < 0) return;
    const FormatKey* key = FindFormatKey(text.substr(0, static_cast<std::size_t>(p - 1)));
    if (!key) return;
    const long length = n - p - 4;
    String value;  // null when the run would have a negative length
    if (length >= 0) value.Assign(text.substr(static_cast<std::size_t>(p + 3), static_cast<std::size_t>(length)));
    if (key->text)
        ReportFormat.*key->text = value;
    else
        ReportFormat.*key->number = TruncateToShort(GuiVal(value));
}

bool SaveFormatFile() {
    // The new contents go to a temporary file that replaces the old one only
    // when every line is written, so a full disk never costs the old file.
    const String path = SaveTarget(CurrentFormatFile);
    if (!TargetWritable(path)) {
        WriteFailed();
        return false;
    }
    const String temporary = CreateTemporaryBeside(path);
    TextFile file;
    if (temporary.IsNull() || file.Open(temporary, TEXT_WRITE) != 0) {
        if (!temporary.IsNull()) DeleteFile(temporary);
        WriteFailed();
        return false;
    }
    const bool written = WriteFormat(file);
    file.Close();
    if (!written) DeleteFile(temporary);
    if (!written || ReplaceWithTemporary(temporary, path) != 0) {
        WriteFailed();
        return false;
    }
    ShowStatusHint("Format file saved");
    FormatModifiedFlag = 0;
    return true;
}
