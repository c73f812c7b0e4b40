#include "Core/Base/Log.h"

#include "Core/Base/LogFormatter.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileHandlePosix.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace base {
namespace {

// The opening text of every HTML output. The entries are written as UTF-8, so
// the header declares UTF-8: a path or name with non-ASCII letters then reads
// correctly in a browser.
constexpr std::u16string_view kHtmlHeader =
    u"<html><head><meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">"
    u"<meta http-equiv=Content-Language content=ru><style>\n"
    u"body {font-family:verdana;}\n"
    u"hr { size:1px;color:000000 }\n"
    u"div.error { border-width:0 0 0 0px;border-style:solid;border-color:FF0000;color:AA0000;"
    u"background:#CCCCCC;font-weight:bold;padding-bottom:0px; }\n"
    u"span.info { color:000000; }\n"
    u"div.block { border-width:1px;border-style:solid;border-color:000000;padding:3px;margin-bottom:5px; }\n"
    u"div.blockhead { border-width:0px;padding:3px; font-weight:bold ;color:000000;background:#DDDDDD;}\n"
    u"</style></head>\n"
    u"<body>\n";
constexpr std::u16string_view kHtmlFooter = u"</body></html>";
constexpr std::u16string_view kPlainOpening = u"log initialized\n";
constexpr std::u16string_view kPlainClosing = u"log terminated\n";

std::string Cut(const char* text, size_t maxBytes)
{
    if (!text) return {};
    std::string result(text);
    if (result.size() > maxBytes) result.resize(maxBytes);
    return result;
}

// Writes all bytes, retrying after interruptions; other errors are dropped
// because logging never fails towards its caller.
void WriteAll(int fd, const std::string& bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += static_cast<size_t>(n);
    }
}

} // namespace

void LogDebugOutput::Write(const std::u16string& text)
{
    WriteAll(STDERR_FILENO, ConvertToNarrow(text, EncodingUtf8));
}

struct LogUtf8File::Impl {
    int fd = -1;
};

LogUtf8File::LogUtf8File(const std::u16string& path) : mImpl(std::make_unique<Impl>())
{
    // Truncated on open; no lock is taken, so other processes may read it while it grows.
    // A link in the log's place is replaced, so no other file is overwritten with the log.
    mImpl->fd = file::OpenOwnFile(ConvertToNarrow(path, EncodingUtf8), O_WRONLY | O_TRUNC, 0644);
}

LogUtf8File::~LogUtf8File()
{
    if (mImpl->fd >= 0) ::close(mImpl->fd);
}

void LogUtf8File::Write(const std::u16string& text)
{
    if (mImpl->fd >= 0) WriteAll(mImpl->fd, ConvertToNarrow(text, EncodingUtf8));
}

bool LogUtf8File::IsOpen() const
{
    return mImpl->fd >= 0;
}

LogDecoration LogDecoration::Class(std::u16string_view className)
{
    return {u"<div class=\"" + std::u16string(className) + u"\">", u"</div>"};
}

LogDecoration LogDecoration::Block()
{
    return {u"<div class=\"block\">", u"</div>"};
}

LogOutputSlot::LogOutputSlot(LogOutput* output, std::u16string_view opening, std::u16string closing)
    : mOutput(output), mClosing(std::move(closing))
{
    mOutput->Write(std::u16string(opening));
}

LogOutputSlot::~LogOutputSlot()
{
    mOutput->Write(mClosing);
    delete mOutput;
}

Log::~Log()
{
    CloseOutputs();
}

void Log::AddHtmlOutput(LogOutput* output)
{
    if (output) mHtmlOutputs.push_back(std::make_unique<LogOutputSlot>(output, kHtmlHeader, std::u16string(kHtmlFooter)));
}

void Log::AddPlainOutput(LogOutput* output)
{
    if (output)
        mPlainOutputs.push_back(std::make_unique<LogOutputSlot>(output, kPlainOpening, std::u16string(kPlainClosing)));
}

void Log::CloseOutputs()
{
    // HTML outputs first, each in the order it was added; then the plain ones.
    for (auto& slot : mHtmlOutputs) slot.reset();
    mHtmlOutputs.clear();
    for (auto& slot : mPlainOutputs) slot.reset();
    mPlainOutputs.clear();
}

MainLog::~MainLog()
{
    CloseOutputs();
}

LogEntry::LogEntry(Log& log, std::u16string_view format, const char* sourceFile, const char* sourceTimestamp,
                   const char* function, int line)
{
    mSite.sourceFile = Cut(sourceFile, 255);
    mSite.sourceTimestamp = Cut(sourceTimestamp, 255);
    mSite.function = Cut(function, 2047);
    mSite.line = line;
    for (const auto& slot : log.HtmlOutputs()) mFormatters.push_back(std::make_unique<LogFormatter>(slot->Get(), format));
    mHtmlCount = mFormatters.size();
    for (const auto& slot : log.PlainOutputs()) mFormatters.push_back(std::make_unique<LogFormatter>(slot->Get(), format));
}

LogEntry::~LogEntry()
{
    for (auto& formatter : mFormatters) {
        formatter->Emit();
        formatter.reset();
    }
}

LogEntry& LogEntry::operator<<(const LogDecoration& decoration)
{
    for (size_t i = 0; i < mHtmlCount; ++i) mFormatters[i]->Decorate(decoration);
    return *this;
}

LogEntry& LogEntry::operator<<(std::u16string_view text)
{
    for (auto& formatter : mFormatters) formatter->Fill(text);
    return *this;
}

LogEntry& LogEntry::operator<<(std::string_view utf8)
{
    return *this << std::u16string_view(ConvertToWide(utf8, EncodingUtf8));
}

LogEntry& LogEntry::AppendInt(LogInteger value)
{
    for (auto& formatter : mFormatters) formatter->Fill(value);
    return *this;
}

LogEntry& LogEntry::AppendFloat(double value)
{
    for (auto& formatter : mFormatters) formatter->Fill(value);
    return *this;
}

} // namespace base
