// Help: help instances over help files of numbered HTML panels, shown in a
// help window. A help file is HTML text cut into panels by marker lines:
//     <!-- panel 5011 -->        a numbered panel
//     <!-- panel index -->       the help index (else a list of all panels)
//     <!-- panel contents -->    the contents (else the first panel)
//     <!-- panel using -->       how to use help (else a short built-in text)
// A link <a href="panel:5012"> turns to another panel. A panel's title is
// the text of its first <h1>.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "kit/app.h"
#include "kit/test_hook.h"
#include "window_internal.h"

namespace {

// panels maps a lower-case key to the panel's HTML, while order lists the keys that parse as an
// integer. ReadHelpFile fills both together, so a key taken from order can be looked up with at().
struct HelpFile {
    std::map<QString, QString> panels;  // "5011", "index", ...
    std::vector<QString> order;         // numbered panels in file order
};

// One help instance as handed out by WinCreateHelpInstance. The panels are read once at creation;
// helpTable and module say which help table ShowHelpForWindow searches for F1.
struct HelpInstance {
    QString title;
    QString libraryPath;
    int helpTable = 0;
    int module = 0;
    HelpFile file;
};

// Guards the list of instances. The selected file and the help window are not under it: the code
// here reaches them on the GUI thread.
std::mutex helpMutex;
std::vector<std::unique_ptr<HelpInstance>>& Instances() {
    static std::vector<std::unique_ptr<HelpInstance>> instances;
    return instances;
}
// A file chosen with GuiSetHlpFile in place of the instance's own.
std::unique_ptr<HelpFile>& SelectedFile() {
    static std::unique_ptr<HelpFile> file;
    return file;
}
// A QPointer turns null when its widget is destroyed, so ShowPanel can tell that it must build the
// window again.
QPointer<QWidget>& HelpWindow() {
    static QPointer<QWidget> window;
    return window;
}

// The link /proc/self/exe leads to the running binary, whatever the current directory is. Where it
// does not exist, the current directory stands in.
QString ProgramDirectory() {
    QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return exe.exists() ? QFileInfo(exe.symLinkTarget()).absolutePath() : QDir::currentPath();
}

// The help file by name: as given, then beside the program, matching names
// without regard to case.
QString LocateHelpFile(const QString& name) {
    if (name.isEmpty()) return QString();
    if (QFileInfo(name).isFile()) return QFileInfo(name).absoluteFilePath();
    QString base = QFileInfo(name).fileName();
    // The directory in the name itself comes first, then the current one, then the program's. For
    // example, help/APP.HLP finds help/app.hlp before an app.hlp beside the program.
    for (const QString& directory : {QFileInfo(name).absolutePath(), QDir::currentPath(), ProgramDirectory()}) {
        QDir dir(directory);
        for (const QString& entry : dir.entryList(QDir::Files))
            if (entry.compare(base, Qt::CaseInsensitive) == 0) return dir.absoluteFilePath(entry);
    }
    return QString();
}

// Returns false when the file cannot be opened. A file without markers still succeeds and gives no
// panels, because text before the first marker belongs to none.
bool ReadHelpFile(const QString& path, HelpFile& help) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Help files are small; a damaged or huge one is cut at 16 MB. Read in
    // pieces: a read of 16 MB at once takes (and clears) 16 MB for any file.
    constexpr qint64 kLimit = 16 * 1024 * 1024;
    QByteArray bytes;
    // An empty piece means the end of the file or a read error; both end the loop with what has
    // been read so far. The minimum keeps the last piece from passing the limit.
    while (bytes.size() < kLimit) {
        const QByteArray piece = file.read(std::min<qint64>(64 * 1024, kLimit - bytes.size()));
        if (piece.isEmpty()) break;
        bytes += piece;
    }
    QString text = QString::fromUtf8(bytes);
    static const QRegularExpression marker(QStringLiteral("^\\s*<!--\\s*panel\\s+(\\w+)\\s*-->\\s*$"),
                                           QRegularExpression::MultilineOption);
    QRegularExpressionMatchIterator it = marker.globalMatch(text);
    QString key;
    qsizetype start = -1;
    // Ends the panel that is open, if there is one; start is -1 until the first marker has been
    // seen. When a key appears twice the first panel is kept and the later one dropped, so order
    // holds no duplicates.
    auto close = [&](qsizetype end) {
        if (start < 0) return;
        QString panel = text.mid(start, end - start);
        if (help.panels.find(key) == help.panels.end()) {
            help.panels[key] = panel;
            bool numbered = false;
            key.toInt(&numbered);
            if (numbered) help.order.push_back(key);
        }
    };
    while (it.hasNext()) {
        QRegularExpressionMatch match = it.next();
        // The panel before this marker must be stored first, since the next two lines overwrite
        // key and start.
        close(match.capturedStart());
        key = match.captured(1).toLower();
        start = match.capturedEnd();
    }
    // No marker follows the last panel, so it runs to the end of the text.
    close(text.size());
    return true;
}

// Tags inside the heading are stripped, so <h1>Open <b>file</b></h1> gives "Open file". A panel
// without a heading gets its key, as in "Panel 5011".
QString PanelTitle(const QString& panel, const QString& key) {
    static const QRegularExpression heading(QStringLiteral("<h1[^>]*>(.*?)</h1>"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch match = heading.match(panel);
    if (!match.hasMatch()) return QStringLiteral("Panel ") + key;
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString title = match.captured(1);
    title.remove(tag);
    return title.trimmed();
}

// The pointer kept in the application info is compared with the live instances before anything is
// read through it. After WinDestroyHelpInstance it matches none and the result is null, which the
// callers take as no help.
HelpInstance* CurrentInstance() {
    auto* info = static_cast<HelpInstance*>(GuiAppInfo().helpInstance);
    std::lock_guard lock(helpMutex);
    for (const auto& instance : Instances())
        if (instance.get() == info) return instance.get();
    return nullptr;
}

// A file selected with GuiSetHlpFile hides the instance's own panels completely; a panel it lacks
// is not looked up in the instance's file.
const HelpFile* CurrentFile(HelpInstance* instance) {
    if (SelectedFile()) return SelectedFile().get();
    return instance != nullptr ? &instance->file : nullptr;
}

// A panel from the file wins over the generated index, contents and using texts. An empty result
// means there is no such panel, and ShowPanel then puts a message in its place.
QString PanelHtml(const HelpFile& help, const QString& key) {
    auto it = help.panels.find(key);
    if (it != help.panels.end()) return it->second;
    if (key == QLatin1String("index")) {
        QString html = QStringLiteral("<h1>Help Index</h1><ul>");
        std::vector<std::pair<QString, QString>> entries;
        for (const QString& number : help.order)
            entries.emplace_back(PanelTitle(help.panels.at(number), number), number);
        // Sorted by title without regard to case; panels with equal titles come out in no fixed
        // order.
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
        // The two-argument arg() fills both places in one pass, so a title that itself contains %1
        // is left as it is. Escaping keeps a < in a title from being read as a tag.
        for (const auto& [title, number] : entries)
            html += QStringLiteral("<li><a href=\"panel:%1\">%2</a></li>").arg(number, title.toHtmlEscaped());
        return html + QStringLiteral("</ul>");
    }
    if (key == QLatin1String("contents")) {
        if (!help.order.empty()) return help.panels.at(help.order.front());
        return QString();
    }
    if (key == QLatin1String("using")) {
        return QStringLiteral(
            "<h1>Using Help</h1><p>Press F1 in any window to see help for it. Choose a link to turn to "
            "another topic; Help Index lists every topic.</p>");
    }
    return QString();
}

// Builds the help window on first use and reuses it afterwards. It touches widgets, so it must run
// on the GUI thread. Without a current instance nothing is shown, even if a help file has been
// selected.
void ShowPanel(const QString& key) {
    HelpInstance* instance = CurrentInstance();
    if (instance == nullptr) return;
    const HelpFile* help = CurrentFile(instance);
    if (help == nullptr) return;
    // The hook is told the requested key before the lookup, so it also hears of panels that do not
    // exist.
    if (kit::TestHook* hook = kit::TestHook::Active()) hook->TakeHelp(kit::FromQt(key));
    QString html = PanelHtml(*help, key);
    if (html.isEmpty())
        html = QStringLiteral("<h1>Help</h1><p>No help is available for this item (panel %1).</p>").arg(key);
    QPointer<QWidget>& window = HelpWindow();
    if (!window) {
        auto* top = new QWidget(nullptr, Qt::Window);
        // Closing the window just hides it, and the next ShowPanel shows the same one again.
        top->setAttribute(Qt::WA_DeleteOnClose, false);
        top->setObjectName(QStringLiteral("kitHelpWindow"));
        auto* layout = new QVBoxLayout(top);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* browser = new QTextBrowser(top);
        browser->setObjectName(QStringLiteral("kitHelpText"));
        // The browser must not follow links itself, or it would try to load panel:5012 as a
        // document. The click still arrives through anchorClicked, where the scheme is "panel" and
        // the path "5012".
        browser->setOpenLinks(false);
        QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [](const QUrl& url) {
            if (url.scheme() == QLatin1String("panel")) ShowPanel(url.path());
        });
        layout->addWidget(browser);
        top->resize(520, 420);
        window = top;
    }
    // Set on each call, because the window is shared and the current instance may have changed
    // since it was built.
    window->setWindowTitle(instance->title);
    auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("kitHelpText"));
    browser->setHtml(html);
    // Read back by ShownHelpPanel. It is the key asked for, even when the text shown is the
    // message that no help is available.
    browser->setProperty("kitPanel", key);
    window->show();
    window->raise();
}

}  // namespace

// Returns the instance as an opaque handle, or null with ulReturnCode set when the file is not
// found or cannot be read. A missing library name counts as not found.
void* WinCreateHelpInstance(HAB, HELPINIT* init) {
    if (init == nullptr) return nullptr;
    auto instance = std::make_unique<HelpInstance>();
    QString path = LocateHelpFile(kit::QtPath(init->pszHelpLibraryName ? init->pszHelpLibraryName : ""));
    if (path.isEmpty() || !ReadHelpFile(path, instance->file)) {
        init->ulReturnCode = 0x1001;  // help file not found
        return nullptr;
    }
    instance->libraryPath = path;
    instance->title = kit::ToQt(init->pszHelpWindowTitle ? init->pszHelpWindowTitle : "Help");
    // The low 16 bits hold the table id: 0xFFFF0064 gives 0x64, which is 100.
    instance->helpTable = static_cast<int>(init->phtHelpTable & 0xFFFF);
    instance->module = static_cast<int>(init->hmodHelpTableModule);
    init->ulReturnCode = 0;
    // Locked after the file has been read, so slow reading does not hold up other threads. The
    // list holds unique_ptrs, so handles already given out stay valid when it grows.
    std::lock_guard lock(helpMutex);
    Instances().push_back(std::move(instance));
    return Instances().back().get();
}

// The help window is hidden first, whichever instance it was showing and even if the handle turns
// out to be unknown. Returns false for an unknown or already destroyed handle.
bool WinDestroyHelpInstance(void* helpInstance) {
    kit::RunOnGuiThread([] {
        if (HelpWindow()) HelpWindow()->hide();
    });
    std::lock_guard lock(helpMutex);
    auto& instances = Instances();
    for (auto it = instances.begin(); it != instances.end(); ++it)
        if (it->get() == helpInstance) {
            instances.erase(it);
            return true;
        }
    return false;
}

// A null or empty name returns to the instance's own file. The first argument is ignored.
void GuiSetHlpFile(int, const char* file) {
    kit::RunOnGuiThread([&] {
        if (file == nullptr || *file == 0) {
            SelectedFile().reset();
            return;
        }
        // Read into a separate object, so a file that cannot be found or read leaves the earlier
        // selection in place.
        auto help = std::make_unique<HelpFile>();
        QString path = LocateHelpFile(kit::QtPath(file));
        if (!path.isEmpty() && ReadHelpFile(path, *help)) SelectedFile() = std::move(help);
    });
}

void GuiShowHelpIndex() {
    kit::RunOnGuiThread([] { ShowPanel(QStringLiteral("index")); });
}
void GuiShowHelpContents() {
    kit::RunOnGuiThread([] { ShowPanel(QStringLiteral("contents")); });
}
void GuiShowHelpForHelp() {
    kit::RunOnGuiThread([] { ShowPanel(QStringLiteral("using")); });
}
// The number becomes a key in plain decimal, so a marker written as 05011 is not found by panel
// 5011.
void GuiShowHelp(int panel) {
    kit::RunOnGuiThread([panel] { ShowPanel(QString::number(panel)); });
}

namespace kit {

void ShowHelpPanel(int panel) { GuiShowHelp(panel); }

// F1: the extended panel of the window (or of the nearest window around
// it that has one), from the help table of the instance.
void ShowHelpForWindow(HostWidget* host) {
    HelpInstance* instance = CurrentInstance();
    if (instance == nullptr) return;
    const HelpTableResource* table = FindHelpTable(instance->module, instance->helpTable);
    if (table == nullptr) return;
    // Walks outward from the host. Objects that are not host widgets, or have no window, are
    // passed over.
    for (QObject* o = host; o != nullptr; o = o->parent()) {
        auto* h = qobject_cast<HostWidget*>(o);
        if (h == nullptr || h->Window() == nullptr) continue;
        // Ask the window to select its help file first.
        CallProcedure(h, KIT_MSG_SELECT_HELP, 0, 0);
        for (int i = 0; i < table->count; ++i)
            if (table->entries[i].dialogId == h->Window()->id) {
                // The first window with an entry in the table ends the walk. An extendedPanel of 0
                // shows nothing, and the windows further out are not asked.
                if (table->entries[i].extendedPanel != 0) ShowPanel(QString::number(table->entries[i].extendedPanel));
                return;
            }
    }
}

// Gives one text per key, in the order of keys, empty for a numbered panel the file lacks. If the
// file cannot be read, panels is left untouched.
bool HelpPanelsOfFile(const QString& path, const std::vector<QString>& keys, std::vector<QString>& panels) {
    HelpFile help;
    if (!ReadHelpFile(path, help)) return false;
    panels.clear();
    for (const QString& key : keys) panels.push_back(PanelHtml(help, key));
    return true;
}

// For tests: the panel the help window shows, or empty.
String ShownHelpPanel() {
    String shown;
    RunOnGuiThread([&] {
        QPointer<QWidget>& window = HelpWindow();
        // A window that was closed still exists but is hidden, and counts as showing nothing.
        if (!window || !window->isVisible()) return;
        auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("kitHelpText"));
        shown = FromQt(browser->property("kitPanel").toString());
    });
    return shown;
}

}  // namespace kit
