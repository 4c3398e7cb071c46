// File dialog and clipboard.
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>

#include <algorithm>
#include <memory>
#include <optional>

#include "kit/files.h"
#include "kit/test_hook.h"
#include "window_internal.h"

namespace kit {

QWidget* WidgetFromHandle(HWND handle) {
    if (HostWidget* host = HostFromHandle(handle)) return host;
    if (Control* control = ControlFromHandle(handle)) return control->Widget();
    return nullptr;
}

// A mask such as "*.CFG" matching without regard to case.
QString CaselessMask(const QString& mask) {
    // "*.CFG" becomes "*.[cC][fF][gG]"; signs and digits pass through as they are.
    QString out;
    for (QChar c : mask) {
        if (c.isLetter())
            out += QStringLiteral("[%1%2]").arg(c.toLower()).arg(c.toUpper());
        else
            out += c;
    }
    return out;
}

}  // namespace kit

// Gives back the chosen path, or an empty text if the dialog was cancelled.
String FileDialog(const _WINDOW& owner, const String& title, const String& initial, int flags) {
    if (kit::TestHook* hook = kit::TestHook::Active())
        if (!hook->TakeRealFileDialog(title)) return hook->TakeFileDialog(title, initial);
    String result;
    // The lambda fills result by reference, so this relies on the call coming back only after the
    // lambda has run.
    kit::RunOnGuiThread([&] {
        QWidget* parent = nullptr;
        if (!owner.IsNull())
            if (kit::HostWidget* host = kit::HostFromHandle(owner.Handle())) parent = host->window();
        QString start = kit::QtPath(initial);
        start.replace(u'\\', u'/');
        QString directory = QDir::currentPath();
        // "C:\logs\*.txt" splits into the directory "C:/logs" and the name "*.txt". Without a
        // slash the whole text is the name and the current directory is used.
        QString name = start;
        int slash = start.lastIndexOf(u'/');
        if (slash >= 0) {
            // A slash at position 0 leaves nothing to its left, so the root is named outright.
            directory = slash == 0 ? QStringLiteral("/") : start.left(slash);
            name = start.mid(slash + 1);
        }
        // Qt cannot show a folder whose name is not UTF-8: the dialog starts
        // in the nearest one above it that it can.
        if (slash > 0 && !IsValidUtf8(initial.View())) {
            String folder = initial.Left(initial.FindLastOf("/\\"));
            // Works on the original bytes and cuts one level per round. The cut never goes below
            // 0, so a path without a separator left becomes empty and ends the loop; the root is
            // used then.
            while (!folder.IsEmpty() && !(IsValidUtf8(folder.View()) && DirectoryExists(folder)))
                folder = folder.Left(std::max(folder.FindLastOf("/\\"), 0));
            directory = folder.IsEmpty() ? QStringLiteral("/") : kit::QtPath(folder);
        }
        bool mask = name.contains(u'*') || name.contains(u'?');
        auto dialog = std::make_unique<QFileDialog>(parent, kit::ToQt(title), directory);
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        // Picking an existing file to save to raises no question here; the caller just gets its
        // path.
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
        if ((flags & FDS_SAVEAS_DIALOG) != 0) {
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->setFileMode(QFileDialog::AnyFile);
        } else {
            dialog->setAcceptMode(QFileDialog::AcceptOpen);
            dialog->setFileMode(QFileDialog::ExistingFile);
        }
        if (mask) {
            // "*.*" takes every file, those without an extension too.
            const QString pattern = name == QStringLiteral("*.*") ? QStringLiteral("*") : kit::CaselessMask(name);
            // Qt matches by the patterns in the parentheses and shows the text before them, so the
            // user sees the mask as it was given.
            dialog->setNameFilter(name + QStringLiteral(" (") + pattern + QStringLiteral(")"));
        } else if (!name.isEmpty()) {
            dialog->selectFile(name);
        }
        // An empty code means the dialog was not carried through to an answer. It compares unequal
        // to Accepted, and the dialog is then not touched again.
        const std::optional<int> code = kit::ExecUnlessTakenByOwner(dialog);
        if (code == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            result = kit::PathFromQt(dialog->selectedFiles().first());
    });
    return result;
}

void CopyTextToClipboard(const String& text) {
    // With a hook active the text goes to the hook and the system clipboard stays as it was.
    if (kit::TestHook* hook = kit::TestHook::Active()) {
        hook->TakeClipboard(text);
        return;
    }
    kit::RunOnGuiThread([&] {
        // The clipboard belongs to the application object; without one the text is dropped
        // silently.
        if (QGuiApplication::instance() == nullptr) return;
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(kit::ToQt(text));
    });
}
