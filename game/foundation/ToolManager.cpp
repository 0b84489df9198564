/*
 * Runs delayed actions, switches children on and off, parses number lists, draws random indices
 * and edits single transform coordinates. Delayed work, including DestroyObj, goes through
 * DoAction, which wraps the action in a small routine and starts it on this object. The list
 * readers share Split and ParseNumber and differ in what they do with empty or bad parts. The
 * draws take their numbers from the world's random source, so adding or reordering a draw shifts
 * the results of later ones. ToolManager has no fields of its own; only the delays and the draws
 * need the instance.
 */
#include "game/foundation/ToolManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "game/foundation/IUiHost.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <string>

namespace game {

namespace {

// The action is taken by value so that it lives in the routine's frame until the wait ends; a
// reference could outlive the caller's object. An empty action is waited for and then ignored.
engine::Routine IDoAction(float seconds, ToolManager::Action action) {
    co_await engine::WaitSeconds(seconds);
    if (action) action();
}

engine::Routine IDoActionNextFrame(ToolManager::Action action) {
    co_await engine::NextFrame();
    if (action) action();
}

// Accepts the text only if the whole of it is one number: "12a" is refused although from_chars
// itself would stop happily after 12. Blanks around the number are dropped first, and a trailing
// carriage return too, as left by Windows line ends.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    // from_chars takes a leading minus but no plus, so the plus is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Hands fn each part in order, one more than there are separators: "1,,2" gives "1", "" and "2",
// and an empty text gives a single empty part. The parts are views into text and are valid only as
// long as it is.
template <typename T, typename Fn>
void Split(std::string_view text, char c, Fn&& fn) {
    size_t start = 0;
    while (true) {
        size_t at = text.find(c, start);
        fn(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return;
        start = at + 1;
    }
}

// Appends one entry per part, so positions in the list match positions in the text. What the list
// held before stays in front.
template <typename T>
void ParseAll(std::vector<T>& out, std::string_view text, char c) {
    Split<T>(text, c, [&](std::string_view part) {
        T value{};
        if (!ParseNumber(part, value)) engine::Log::Warning("GetListByStr: '{}' in '{}' is not a number; read as 0", part, text);
        out.push_back(value);
    });
}

template <typename T>
int IndexOfExtreme(std::span<const T> values, bool largest) {
    if (values.size() < 2) return -1;
    // Equal entries have no extreme to point at, so the answer is -1 rather than index 0.
    if (std::all_of(values.begin(), values.end(), [&](const T& v) { return v == values[0]; })) return -1;
    // The strict comparison below keeps the earliest of equal extremes: {4, 9, 9} gives 1 for the
    // largest.
    int best = 0;
    for (size_t i = 1; i < values.size(); ++i)
        if (largest ? values[i] > values[size_t(best)] : values[i] < values[size_t(best)]) best = int(i);
    return best;
}

// Works on a copy of the vector and passes it to set, since writing to the copy alone would not
// move anything. The axis is 0 for x, 1 for y and 2 for z.
void SetCoordinate(engine::Vec3 v, int axis, float value, auto&& set) {
    v[axis] = value;
    set(v);
}

}  // namespace

void ToolManager::DoAction(float _time, Action _action) { StartRoutine(IDoAction(_time, std::move(_action))); }

void ToolManager::DoAction(Action _action) { StartRoutine(IDoActionNextFrame(std::move(_action))); }

void ToolManager::SetAllChildActiveState(engine::GameObject* _parent, bool _isActive, std::span<const int> _values) {
    if (_parent == nullptr) return;
    const auto& children = _parent->GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        // With _isActive false and _values {0, 2}, just children 0 and 2 end up active. Listed
        // indices beyond the last child match nothing.
        bool listed = std::find(_values.begin(), _values.end(), int(i)) != _values.end();
        children[i]->GetGameObject().SetActive(listed ? !_isActive : _isActive);
    }
}

void ToolManager::SetSomeChildActiveState(bool _isActive, engine::GameObject* _parent, int _startIndex) {
    if (_parent == nullptr) return;
    const auto& children = _parent->GetTransform().Children();
    // With _startIndex 2, _isActive true hides children 0 and 1 and shows the rest; false does the
    // reverse.
    for (size_t i = 0; i < children.size(); ++i) children[i]->GetGameObject().SetActive((int(i) < _startIndex) != _isActive);
}

engine::Vec3 ToolManager::GetUIPos(const engine::Vec3& coinPos) {
    return IUiHost::Inst ? IUiHost::Inst->GetUIPos(coinPos) : coinPos;
}

float ToolManager::DistanceXZ(const engine::Vec3& a, const engine::Vec3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

std::vector<int> ToolManager::GetListIntByStr(std::string_view _str, char c) {
    std::vector<int> out;
    Split<int>(_str, c, [&](std::string_view part) {
        // Empty parts are dropped without a warning, so "3,,5" or a trailing separator is fine,
        // but list positions may then differ from those in the text.
        if (part.empty()) return;
        int value = 0;
        if (ParseNumber(part, value)) out.push_back(value);
        else engine::Log::Warning("GetListIntByStr: '{}' in '{}' is not an integer; skipped", part, _str);
    });
    return out;
}

std::vector<float> ToolManager::GetListFloatByStr(std::string_view _str, char c) {
    std::vector<float> out;
    ParseAll(out, _str, c);
    return out;
}

void ToolManager::GetListByStr(std::vector<float>& _list, std::string_view _str, char c) { ParseAll(_list, _str, c); }
void ToolManager::GetListByStr(std::vector<int>& _list, std::string_view _str, char c) { ParseAll(_list, _str, c); }

int ToolManager::GetIndexByWeight(std::span<const int> Probabilitys) {
    int sum = 0;
    for (int w : Probabilitys) sum += std::max(w, 0);
    // The upper end is exclusive, so r runs from 1 to sum. Weights {2, 0, 3} give index 0 for r 1
    // to 2 and index 2 for r 3 to 5; negative weights count as 0.
    int r = GetWorld().GetRandom().Range(1, sum + 1);
    int running = 0;
    int index = -1;
    for (size_t i = 0; i < Probabilitys.size(); ++i) {
        int w = std::max(Probabilitys[i], 0);
        if (w > 0 && r > running && r <= running + w) {
            index = int(i);
            break;
        }
        running += w;
    }
    engine::Log::Info("{}--{}", r, index);
    return index;
}

std::vector<int> ToolManager::GetIndexByWeight(int num, std::span<int> Probabilitys) {
    std::vector<int> out;
    int count = std::min(num, int(Probabilitys.size()));
    for (int k = 0; k < count; ++k) {
        int index = GetIndexByWeight(std::span<const int>(Probabilitys));
        if (index < 0) break;  // fewer positive weights than asked for
        out.push_back(index);
        // Taking the drawn weight out makes the next draw pick among the others, which keeps the
        // indices distinct. The change stays in the caller's array, so pass a copy if the weights
        // are needed again.
        Probabilitys[size_t(index)] = 0;
    }
    return out;
}

int ToolManager::GetIndexByProbability(std::span<const float> Probabilitys) {
    // The draw is always out of 100, not out of the total: {0.25, 0.5} gives index 0 for 1 to 25,
    // index 1 for 26 to 75 and -1 above. Entries that begin after 100 percent is used up can never
    // win.
    int r = GetWorld().GetRandom().Range(1, 101);
    int running = 0;
    int index = -1;
    for (size_t i = 0; i < Probabilitys.size(); ++i) {
        int w = int(Probabilitys[i] * 100.0f);
        if (r > running && r <= running + w) {
            index = int(i);
            break;
        }
        running += w;
    }
    engine::Log::Info("{}--{}", r, index);
    return index;
}

bool ToolManager::Probability(int _probability) {
    // The draw is 0 to 99, so 0 percent never succeeds and 100 percent always does.
    return GetWorld().GetRandom().Range(0, 100) < std::clamp(_probability, 0, 100);
}

std::vector<int> ToolManager::getRandoms(int sum, int min, int max) {
    std::vector<int> out;
    if (max - min < sum) {
        engine::Log::Error("参数不对！");
        // Lowering sum to the size of the range keeps the loop below from drawing out of an empty
        // pool; a reversed range counts as empty.
        sum = std::max(max - min, 0);
    }
    std::vector<int> pool(size_t(std::max(max - min, 0)));
    std::iota(pool.begin(), pool.end(), min);
    for (int k = 0; k < sum; ++k) {
        int pick = GetWorld().GetRandom().Range(0, int(pool.size()));
        out.push_back(pool[size_t(pick)]);
        // Removing the picked value rules out repeats without redrawing. From 3 to 6 the pool is
        // {3, 4, 5}; pick 1 returns 4 and leaves {3, 5}.
        pool.erase(pool.begin() + pick);
    }
    return out;
}

bool ToolManager::InOffsetRange(float x1, float x2, float _offset) { return std::fabs(x1 - x2) <= _offset; }

void ToolManager::DestroyObj(float _time, engine::GameObject* _obj) {
    // Something else may destroy the object during the wait, so a weak reference is held and
    // looked up again when the time is up.
    engine::WeakRef<engine::GameObject> target(_obj);
    DoAction(_time, [target] {
        if (engine::GameObject* go = target.Get()) go->GetWorld().Destroy(*go);
    });
}

void ToolManager::SetPositionX(engine::Transform& t, float v) { SetCoordinate(t.Position(), 0, v, [&](auto p) { t.SetPosition(p); }); }
void ToolManager::SetPositionY(engine::Transform& t, float v) { SetCoordinate(t.Position(), 1, v, [&](auto p) { t.SetPosition(p); }); }
void ToolManager::SetPositionZ(engine::Transform& t, float v) { SetCoordinate(t.Position(), 2, v, [&](auto p) { t.SetPosition(p); }); }
void ToolManager::SetLocalPositionX(engine::Transform& t, float v) { SetCoordinate(t.LocalPosition(), 0, v, [&](auto p) { t.SetLocalPosition(p); }); }
void ToolManager::SetLocalPositionY(engine::Transform& t, float v) { SetCoordinate(t.LocalPosition(), 1, v, [&](auto p) { t.SetLocalPosition(p); }); }
void ToolManager::SetLocalPositionZ(engine::Transform& t, float v) { SetCoordinate(t.LocalPosition(), 2, v, [&](auto p) { t.SetLocalPosition(p); }); }
void ToolManager::SetLocalScaleX(engine::Transform& t, float v) { SetCoordinate(t.LocalScale(), 0, v, [&](auto p) { t.SetLocalScale(p); }); }
void ToolManager::SetLocalScaleY(engine::Transform& t, float v) { SetCoordinate(t.LocalScale(), 1, v, [&](auto p) { t.SetLocalScale(p); }); }
void ToolManager::SetLocalScaleZ(engine::Transform& t, float v) { SetCoordinate(t.LocalScale(), 2, v, [&](auto p) { t.SetLocalScale(p); }); }

float ToolManager::GetMoveTime(const engine::Vec3& _startPoint, float _speed, std::span<const engine::Vec3> _path) {
    if (_path.empty()) return 0.0f;
    // The first leg runs from the start to path point 0. From (0, 0, 0) through (3, 0, 0) and (3,
    // 4, 0) the length is 3 + 4 = 7, which takes 3.5 seconds at speed 2.
    float length = glm::distance(_startPoint, _path[0]);
    for (size_t i = 1; i < _path.size(); ++i) length += glm::distance(_path[i - 1], _path[i]);
    return length / _speed;
}

float ToolManager::GetMoveTime(const engine::Vec3& _startPoint, const engine::Vec3& _endPoint, float _speed) {
    return glm::distance(_startPoint, _endPoint) / _speed;
}

int ToolManager::GetMaxValue(std::span<const int> v) { return IndexOfExtreme(v, true); }
int ToolManager::GetMaxValue(std::span<const float> v) { return IndexOfExtreme(v, true); }
int ToolManager::GetMaxValue(std::span<const int64_t> v) { return IndexOfExtreme(v, true); }
int ToolManager::GetMinValue(std::span<const int> v) { return IndexOfExtreme(v, false); }
int ToolManager::GetMinValue(std::span<const float> v) { return IndexOfExtreme(v, false); }

}  // namespace game
