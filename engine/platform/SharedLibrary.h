#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A shared library opened at run time (dlopen), closed with the object. The window and sound
/// libraries are opened this way, when a window or a sound output is first asked for, so that a
/// headless run never loads them and the dozens of display and audio libraries they depend on.
/// Desktop only: the browser build links its window and sound code directly.
class SharedLibrary {
public:
    /// The first of `names` (file names the system's loader searches for) that opens; null when
    /// none does, with what the loader said of each in `problem`.
    static std::unique_ptr<SharedLibrary> Open(const std::vector<std::string>& names, std::string* problem);

    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// The name it was opened under.
    const std::string& Name() const { return name_; }
    /// The address of an exported function or object; null when the library has none.
    void* Symbol(const char* name) const;

    /// Looks up `name` as a pointer of `T`'s type into `out`; false (and `out` null) when missing.
    template <typename T>
    bool Find(const char* name, T& out) const {
        out = reinterpret_cast<T>(Symbol(name));
        return out != nullptr;
    }

private:
    SharedLibrary(void* handle, std::string name) : handle_(handle), name_(std::move(name)) {}

    [[maybe_unused]] void* handle_;  // unused in the browser, which opens none
    std::string name_;
};

/// The process's one `Table` (a struct of a library's functions with static `DefaultNames()` and
/// `Load(names, problem)`), loaded on the first call and kept until the process ends, as the
/// window and sound libraries keep threads and caches of their own; null every time, with the
/// reason in `problem`, when it cannot be loaded.
template <typename Table>
const Table* ProcessLibrary(std::string* problem) {
    static std::string why;
    static const Table* const table = Table::Load(Table::DefaultNames(), &why).release();
    if (!table && problem) *problem = why;
    return table;
}

}  // namespace engine
