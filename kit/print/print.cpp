// Raw text jobs on the default CUPS destination. Each open job has its own
// connection to the server, so jobs of different threads never share one.
#include "kit/print.h"

#include <cups/cups.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "kit/app.h"
#include "kit/test_hook.h"

namespace {

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

struct PrintJob {
    Http http;
    std::string destination;
    int job = 0;
    std::string bytes;  // what was sent, for the test hook
};

constexpr int kMaxJobs = 16;

std::mutex tableMutex;
std::array<std::unique_ptr<PrintJob>, kMaxJobs> openJobs;

Http ConnectToServer() {
    return Http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr));
}

std::string JobTitle() {
    const String& title = GuiAppInfo().title;
    return title.IsEmpty() ? std::string("Report") : title.Std();
}

// The open job of a handle, or nullptr (tableMutex held).
PrintJob* FindJob(int printer) {
    if (printer < 0 || printer >= kMaxJobs) {
        return nullptr;
    }
    return openJobs[printer].get();
}

}  // namespace

int OpenPrinter(int queue) {
    if (queue != 0) {
        return -1;  // only the default queue is known
    }
    auto job = std::make_unique<PrintJob>();
    job->http = ConnectToServer();
    if (!job->http) {
        return -1;
    }
    cups_dest_t* dest = cupsGetNamedDest(job->http.get(), nullptr, nullptr);
    if (!dest) {
        return -1;
    }
    job->destination = dest->name;
    cupsFreeDests(1, dest);

    const std::string title = JobTitle();
    job->job = cupsCreateJob(job->http.get(), job->destination.c_str(), title.c_str(), 0, nullptr);
    if (job->job <= 0) {
        return -1;
    }
    if (cupsStartDocument(job->http.get(), job->destination.c_str(), job->job, title.c_str(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(job->http.get(), job->destination.c_str(), job->job, 0);
        return -1;
    }

    std::lock_guard lock(tableMutex);
    for (int i = 0; i < kMaxJobs; ++i) {
        if (!openJobs[i]) {
            openJobs[i] = std::move(job);
            return i;
        }
    }
    // Table full: drop this job rather than leave it hanging on the server.
    cupsFinishDocument(job->http.get(), job->destination.c_str());
    cupsCancelJob2(job->http.get(), job->destination.c_str(), job->job, 0);
    return -1;
}

// The table lock is held while a job talks to the server, so a handle is
// never reused while its job is still in use.
bool PrintText(int printer, const String& text) {
    std::lock_guard lock(tableMutex);
    PrintJob* job = FindJob(printer);
    if (!job) {
        return false;
    }
    if (text.Length() == 0) {
        return true;
    }
    if (cupsWriteRequestData(job->http.get(), text.c_str(), static_cast<size_t>(text.Length())) !=
        HTTP_STATUS_CONTINUE) {
        return false;
    }
    job->bytes.append(text.c_str(), static_cast<size_t>(text.Length()));
    return true;
}

int ClosePrinter(int printer) {
    std::unique_ptr<PrintJob> job;
    {
        std::lock_guard lock(tableMutex);
        if (!FindJob(printer)) {
            return -1;
        }
        job = std::move(openJobs[printer]);
    }
    bool ok = cupsFinishDocument(job->http.get(), job->destination.c_str()) == IPP_STATUS_OK;
    if (job->bytes.empty()) {
        // The server keeps a job without data pending for ever: withdraw it.
        ok = cupsCancelJob2(job->http.get(), job->destination.c_str(), job->job, 0) == IPP_STATUS_OK || ok;
    }
    if (kit::TestHook* hook = kit::TestHook::Active()) {
        hook->TakePrintJob(String(job->bytes));
    }
    return ok ? 0 : -1;
}
