#include "platform/engine/Engine.h"

#include <cerrno>

namespace platform::engine {

struct Search::State {
    int error = 0;
};

Search::Search() : d(std::make_shared<State>()) {}
Search::~Search() = default;
int Search::start(const std::string&, const Request&, const Options&) { return d->error = ENOSYS; }
bool Search::nextBatch(std::vector<Hit>&, std::size_t, std::chrono::nanoseconds) { return false; }
void Search::cancel() {}
bool Search::walkFinished() const { return true; }
bool Search::exhausted() const { return true; }
int Search::error() const { return d->error; }
Stats Search::stats() const { return {}; }
bool Search::waitIdle(std::chrono::nanoseconds) { return true; }
std::uint64_t Search::rootIno() const { return 0; }
std::uint64_t Search::rootDev() const { return 0; }
std::uint64_t Search::rootMountId() const { return 0; }

struct Matcher::Impl {};
Matcher::Matcher(const Request&) : d(std::make_unique<Impl>()) {}
Matcher::~Matcher() = default;
bool Matcher::acceptsName(std::string_view) const { return false; }
bool Matcher::accepts(const Hit&) const { return false; }
std::uint32_t Matcher::statFields() const { return 0; }

}  // namespace platform::engine
