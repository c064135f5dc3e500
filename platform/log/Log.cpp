#include "platform/log/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#if defined(__ANDROID__)
#include <spdlog/sinks/android_sink.h>
#endif

#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

namespace platform {
namespace {

// A listener that logs re-enters the dispatch; past this depth its lines still reach the record and
// the sinks, but not the listeners again, so a listener that always logs cannot recurse forever.
constexpr int kMaxListenerDepth = 4;

struct ListenerSlot {
  int id;
  std::shared_ptr<Log::Listener> listener;  // null once removed during a dispatch
};

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  spdlog::sink_ptr stdoutSink;
  spdlog::sink_ptr fileSink;
  bool recording = true;
  std::vector<LogEntry> recorded;
  std::vector<ListenerSlot> listeners;
  int nextListenerId = 1;
  int dispatchDepth = 0;
  bool hasRemovedSlots = false;

  LogState() {
    // Our own logger, kept out of spdlog's global registry so nothing else can drop or reconfigure it.
    logger = std::make_shared<spdlog::logger>("army");
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::trace);
  }

  void RebuildSinks() {
    std::vector<spdlog::sink_ptr>& sinks = logger->sinks();
    sinks.clear();
    if (stdoutSink) sinks.push_back(stdoutSink);
    if (fileSink) sinks.push_back(fileSink);
  }

  void CompactListeners() {
    if (!hasRemovedSlots || dispatchDepth > 0) return;
    std::erase_if(listeners, [](const ListenerSlot& slot) { return !slot.listener; });
    hasRemovedSlots = false;
  }
};

LogState& State() {
  // Never destroyed: static destructors elsewhere may still log on the way out.
  static LogState* state = new LogState;
  return *state;
}

struct DispatchDepthGuard {
  LogState& state;
  explicit DispatchDepthGuard(LogState& s) : state(s) { ++state.dispatchDepth; }
  ~DispatchDepthGuard() {
    --state.dispatchDepth;
    state.CompactListeners();
  }
  DispatchDepthGuard(const DispatchDepthGuard&) = delete;
  DispatchDepthGuard& operator=(const DispatchDepthGuard&) = delete;
};

void Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  if (state.recording) state.recorded.push_back(LogEntry{level, std::string(text)});

  if (!state.logger->sinks().empty()) {
    // The plain string_view overload: the text is the payload, never a format string.
    state.logger->log(level == LogLevel::Warning ? spdlog::level::warn : spdlog::level::info,
                      spdlog::string_view_t(text.data(), text.size()));
  }

  if (state.listeners.empty() || state.dispatchDepth >= kMaxListenerDepth) return;
  const LogEntry entry{level, std::string(text)};
  DispatchDepthGuard guard(state);
  // Listeners added during this line start with the next one; index access because a listener may
  // add another and move the vector.
  const size_t count = state.listeners.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<Log::Listener> listener = state.listeners[i].listener;
    if (listener && *listener) (*listener)(entry);
  }
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }

void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }

void Log::UseStdout() {
  LogState& state = State();
  if (state.stdoutSink) return;
  auto sink = std::make_shared<spdlog::sinks::stdout_sink_st>();
  sink->set_pattern("%l: %v");
  state.stdoutSink = std::move(sink);
  state.RebuildSinks();
}

void Log::UseConsole() {
#if defined(__ANDROID__)
  LogState& state = State();
  if (state.stdoutSink) return;
  auto sink = std::make_shared<spdlog::sinks::android_sink_st>("ArmyTraining");
  sink->set_pattern("%v");
  state.stdoutSink = std::move(sink);
  state.RebuildSinks();
#else
  UseStdout();
#endif
}

void Log::UseFile(const std::filesystem::path& file) {
  LogState& state = State();
  state.fileSink.reset();
  state.RebuildSinks();

  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  try {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(file.string(), /*truncate=*/false);
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    state.fileSink = std::move(sink);
  } catch (const std::exception& e) {
    // Written straight to stderr: the log itself may have no other output to say it in.
    std::string reason = ec ? ec.message() : std::string(e.what());
    std::fprintf(stderr, "warning: cannot open the log file '%s': %s; logging goes on without it\n",
                 file.string().c_str(), reason.c_str());
    std::fflush(stderr);
  }
  state.RebuildSinks();
}

void Log::UseNoOutput() {
  LogState& state = State();
  state.stdoutSink.reset();
  state.fileSink.reset();
  state.RebuildSinks();
}

void Log::SetRecording(bool on) { State().recording = on; }

const std::vector<LogEntry>& Log::Recorded() { return State().recorded; }

void Log::ClearRecorded() { State().recorded.clear(); }

int Log::AddListener(Listener listener) {
  LogState& state = State();
  const int id = state.nextListenerId++;
  state.listeners.push_back(ListenerSlot{id, std::make_shared<Listener>(std::move(listener))});
  return id;
}

void Log::RemoveListener(int id) {
  LogState& state = State();
  for (ListenerSlot& slot : state.listeners) {
    if (slot.id == id) {
      slot.listener.reset();
      state.hasRemovedSlots = true;
    }
  }
  state.CompactListeners();
}

}  // namespace platform
