#pragma once
#include "Core/Base/Singletone.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace base {

// A sink of the log.
class LogOutput {
public:
    virtual ~LogOutput() = default;
    virtual void Write(const std::u16string& text) = 0;
};

// Writes each text to standard error (the platform's debugger output).
class LogDebugOutput : public LogOutput {
public:
    void Write(const std::u16string& text) override;
};

// Owns an output file; writes each text as UTF-8 and flushes.
class LogUtf8File : public LogOutput {
public:
    explicit LogUtf8File(const std::u16string& path);
    ~LogUtf8File() override;
    void Write(const std::u16string& text) override;
    bool IsOpen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

// Prefix and suffix wrapped around an entry on HTML outputs.
struct LogDecoration {
    std::u16string prefix;
    std::u16string suffix;

    static LogDecoration Class(std::u16string_view className); // <div class="c">…</div>
    static LogDecoration Block();                              // <div class="block">…</div>
};

// One owned output; writes the list's opening text on construction and its
// closing text on destruction.
class LogOutputSlot {
public:
    LogOutputSlot(LogOutput* output, std::u16string_view opening, std::u16string closing);
    ~LogOutputSlot();
    LogOutputSlot(const LogOutputSlot&) = delete;
    LogOutputSlot& operator=(const LogOutputSlot&) = delete;
    LogOutput* Get() const { return mOutput; }

private:
    LogOutput* mOutput;
    std::u16string mClosing;
};

// Fans each statement out to HTML outputs (decorated) and plain outputs (bare text).
class Log {
public:
    Log() = default;
    virtual ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void AddHtmlOutput(LogOutput* output);  // takes ownership, writes the HTML header
    void AddPlainOutput(LogOutput* output); // takes ownership, writes "log initialized\n"

    const std::vector<std::unique_ptr<LogOutputSlot>>& HtmlOutputs() const { return mHtmlOutputs; }
    const std::vector<std::unique_ptr<LogOutputSlot>>& PlainOutputs() const { return mPlainOutputs; }

    // Closes every output: HTML ones with "</body></html>", plain ones with "log terminated\n".
    void CloseOutputs();

private:
    std::vector<std::unique_ptr<LogOutputSlot>> mHtmlOutputs;
    std::vector<std::unique_ptr<LogOutputSlot>> mPlainOutputs;
};

class MainLog : public Singletone<MainLog>, public Log {
public:
    ~MainLog() override;
};

class LogFormatter;

// An integer argument. Decimal styles print its value (so unsigned and 64-bit
// arguments stay exact); the radix styles print its bit pattern, 32 bits wide
// unless the argument's type is wider.
struct LogInteger {
    int64_t value;             // the bits of the argument, sign- or zero-extended
    bool wide = false;         // wider than 32 bits
    bool isUnsigned = false;
};

// Where a statement was written: source file, the file's build timestamp, the
// full function signature and the line. It travels with the entry; the outputs
// print none of it. Texts are cut to 255, 255 and 2047 bytes.
struct LogSite {
    std::string sourceFile;
    std::string sourceTimestamp;
    std::string function;
    int line = 0;
};

// The object one log statement builds; emitted when it goes out of scope.
// Arguments: wide strings (UTF-8 narrow strings are converted), integers and
// floating-point numbers.
class LogEntry {
public:
    LogEntry(Log& log, std::u16string_view format, const char* sourceFile, const char* sourceTimestamp,
             const char* function, int line);
    ~LogEntry();
    LogEntry(const LogEntry&) = delete;
    LogEntry& operator=(const LogEntry&) = delete;

    LogEntry& operator<<(const LogDecoration& decoration);
    LogEntry& operator<<(std::u16string_view text);
    LogEntry& operator<<(const std::u16string& text) { return *this << std::u16string_view(text); }
    LogEntry& operator<<(const char16_t* text) { return *this << std::u16string_view(text); }
    LogEntry& operator<<(std::string_view utf8);
    LogEntry& operator<<(const std::string& utf8) { return *this << std::string_view(utf8); }
    LogEntry& operator<<(const char* utf8) { return *this << std::string_view(utf8); }
    LogEntry& operator<<(int32_t value) { return AppendInt(LogInteger{value}); }
    LogEntry& operator<<(double value) { return AppendFloat(value); }

    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, int32_t>, int> = 0>
    LogEntry& operator<<(T value)
    {
        return AppendInt(LogInteger{static_cast<int64_t>(value), sizeof(T) > 4, std::is_unsigned_v<T>});
    }
    LogEntry& operator<<(float value) { return AppendFloat(value); }

    const LogSite& Site() const { return mSite; }

private:
    LogEntry& AppendInt(LogInteger value);
    LogEntry& AppendFloat(double value);

    LogSite mSite;
    std::vector<std::unique_ptr<LogFormatter>> mFormatters;
    size_t mHtmlCount = 0;
};

} // namespace base

// A log statement with the source site, through the empty-class decoration:
//   KV_LOG(u"new td point (%g, %g)#%d!") << x << y << id;
#define KV_LOG(format)                                                                                  \
    ::base::LogEntry(::base::MainLog::Instance(), (format), __FILE__, __TIMESTAMP__, __PRETTY_FUNCTION__, \
                     __LINE__)                                                                          \
        << ::base::LogDecoration::Class(u"")

// The same inside a block decoration (resource errors, shader compiler messages).
#define KV_LOG_BLOCK(format) KV_LOG(format) << ::base::LogDecoration::Block()
