/*
 * Reads and writes label text through whichever text component the build offers and the node
 * carries. Set and Get try the interface text first and the world text second. Number parses what
 * Get returns, and CountTo uses that number as the start of a tween that writes back through Set,
 * with one shared map holding the running tween of each label.
 */
#include "player/LabelText.h"

#include <charconv>
#include <map>

#include "engine/core/Tween.h"

#if __has_include("engine/ui/Text.h")
#include "engine/ui/Text.h"
#define COCOA_HAS_UI_TEXT 1
#endif
#if __has_include("engine/gfx/WorldText.h")
#include "engine/gfx/WorldText.h"
#define COCOA_HAS_WORLD_TEXT 1
#endif

namespace {

// Both text kinds expose their string as a `text` field or through SetText/GetText.
template <typename T>
bool SetOn(engine::Node* label, const std::string& value) {
    T* t = label->GetComponent<T>();
    if (!t) return false;
    // The check is made at compile time, so the branch that does not fit the component type is
    // never instantiated.
    if constexpr (requires(T & x) { x.text = value; })
        t->text = value;
    else
        t->SetText(value);
    return true;
}

template <typename T>
std::optional<std::string> GetFrom(const engine::Node* label) {
    const T* t = label->GetComponent<T>();
    if (!t) return std::nullopt;
    if constexpr (requires(const T& x) { std::string(x.text); })
        return std::string(t->text);
    else
        return std::string(t->GetText());
}

// One running count per label, so a new count never fights an older one.
std::map<const engine::Node*, engine::TweenHandle>& Counts() {
    static std::map<const engine::Node*, engine::TweenHandle> counts;
    return counts;
}

}  // namespace

bool LabelText::Set(engine::Node* label, const std::string& text) {
    if (!label) return false;
#ifdef COCOA_HAS_UI_TEXT
    // A node carrying both kinds has only its interface text written, and Get reads in the same
    // order, so the two agree.
    if (SetOn<engine::Text>(label, text)) return true;
#endif
#ifdef COCOA_HAS_WORLD_TEXT
    if (SetOn<engine::WorldText>(label, text)) return true;
#endif
    (void)text;
    return false;
}

std::optional<std::string> LabelText::Get(const engine::Node* label) {
    if (!label) return std::nullopt;
#ifdef COCOA_HAS_UI_TEXT
    if (auto t = GetFrom<engine::Text>(label)) return t;
#endif
#ifdef COCOA_HAS_WORLD_TEXT
    if (auto t = GetFrom<engine::WorldText>(label)) return t;
#endif
    return std::nullopt;
}

int LabelText::Number(const engine::Node* label) {
    const std::optional<std::string> text = Get(label);
    if (!text) return 0;
    int value = 0;
    const char* begin = text->data();
    const char* end = begin + text->size();
    while (begin < end && *begin == ' ') ++begin;
    // Parsing stops at the first character that is no digit: "  15/20" gives 15 and "-3" gives -3.
    // Text with no leading number, such as "abc" or "+5", gives 0, and so does a value too large
    // for int.
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    (void)ptr;
    return ec == std::errc() ? value : 0;
}

engine::TweenHandle LabelText::CountTo(engine::Node* label, int target, float seconds) {
    auto& counts = Counts();
    // Entries of ended counts are dropped as we go; a dead label's entry is never dereferenced.
    for (auto it = counts.begin(); it != counts.end();)
        it = it->second.IsPlaying() ? std::next(it) : counts.erase(it);
    // The sweep above runs even for a null label; the caller then gets an empty handle.
    if (!label) return {};
    if (auto it = counts.find(label); it != counts.end()) it->second.Kill();
    engine::Handle<engine::Node> node(label);
    // Read after the older count is killed, so the new one continues from the number on display
    // and not from the older target.
    const int from = Number(label);
    engine::TweenHandle h = engine::Tween::Int([from] { return from; },
                                               [node](int v) {
                                                   if (engine::Node* n = node.Get())
                                                       Set(n, std::to_string(v));
                                               },
                                               target, seconds)
                                .SetTarget(label);
    counts[label] = h;
    return h;
}
