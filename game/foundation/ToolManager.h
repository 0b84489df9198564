// Shared helpers: delayed actions on game time (hosted as routines on the persistent
// ToolManager object, so they survive scene loads), child activation, list parsing, random
// picks by weight and small transform conveniences. Reached through ToolManager::inst().
// Stopping all of ToolManager's routines cancels every pending delayed action.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/foundation/MonoSingleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <queue>
#include <span>
#include <stack>
#include <string_view>
#include <vector>

namespace game {

class ToolManager : public MonoSingleton<ToolManager> {
public:
    static constexpr const char* ClassName = "ToolManager";
    using Action = engine::InplaceFunction<void(), 64>;

    // Invokes action after _time seconds of scaled game time (never synchronously).
    void DoAction(float _time, Action _action);
    // Invokes action one frame later.
    void DoAction(Action _action);

    // Child i active = !_isActive when i is listed in _values, else _isActive.
    static void SetAllChildActiveState(engine::GameObject* _parent, bool _isActive, std::span<const int> _values);
    // Child i active = (i < _startIndex) xor _isActive.
    static void SetSomeChildActiveState(bool _isActive, engine::GameObject* _parent, int _startIndex);

    // World position to the interface plane (through the interface root); the position
    // unchanged while there is no interface root.
    static engine::Vec3 GetUIPos(const engine::Vec3& coinPos);

    static float DistanceXZ(const engine::Vec3& a, const engine::Vec3& b);
    // Splits at c, skips empty parts, parses decimal integers (a bad part is logged and skipped).
    static std::vector<int> GetListIntByStr(std::string_view _str, char c);
    // Splits at c and parses every part, empty ones included (those read as 0, logged).
    static std::vector<float> GetListFloatByStr(std::string_view _str, char c);
    static void GetListByStr(std::vector<float>& _list, std::string_view _str, char c);
    static void GetListByStr(std::vector<int>& _list, std::string_view _str, char c);

    template <typename T>
    static void AddChildrenToList(std::vector<T*>& _list, engine::GameObject* _parent) {
        if (_parent == nullptr) return;
        for (engine::Transform* child : _parent->GetTransform().Children())
            _list.push_back(child->GetGameObject().GetComponent<T>());
    }
    template <typename T>
    static std::vector<T*> AddChildrenToArray(engine::GameObject* _parent) {
        std::vector<T*> out;
        if (_parent) out.reserve(size_t(_parent->GetTransform().ChildCount()));
        AddChildrenToList(out, _parent);
        return out;
    }
    template <typename T>
    static std::queue<T*> AddChildrenToQueue(engine::GameObject* _parent) {
        std::queue<T*> out;
        for (T* t : AddChildrenToArray<T>(_parent)) out.push(t);
        return out;
    }
    template <typename T>
    static std::stack<T*> AddChildrenToStack(engine::GameObject* _parent) {
        std::stack<T*> out;
        for (T* t : AddChildrenToArray<T>(_parent)) out.push(t);
        return out;
    }
    // Keys start at 1 (child index + 1).
    template <typename T>
    static std::map<int, T*> AddChildrenToDictionary(engine::GameObject* _parent) {
        std::map<int, T*> out;
        int key = 1;
        for (T* t : AddChildrenToArray<T>(_parent)) out[key++] = t;
        return out;
    }
    template <typename To, typename From>
    static void ChangeListType(std::vector<To>& _list1, const std::vector<From>& _list2) {
        for (const From& v : _list2) _list1.push_back(static_cast<To>(v));
    }

    // Random picks draw from the world's seeded source.
    // Index of a draw by integer weights (zero weights never win); -1 when all are 0.
    int GetIndexByWeight(std::span<const int> Probabilitys);
    // min(num, length) distinct indices; each drawn weight is set to 0 in the caller's array.
    std::vector<int> GetIndexByWeight(int num, std::span<int> Probabilitys);
    // Index of a draw by fractions of 1 (each counted as a whole percent); -1 when none hits.
    int GetIndexByProbability(std::span<const float> Probabilitys);
    // True with _probability percent (clamped to 0..100).
    bool Probability(int _probability);
    // sum distinct integers from [min, max) in draw order; with too small a range it logs
    // an error and returns as many distinct values as the range holds.
    std::vector<int> getRandoms(int sum, int min, int max);

    static bool InOffsetRange(float x1, float x2, float _offset);
    // Destroys the object after _time seconds of game time (if it still exists then).
    void DestroyObj(float _time, engine::GameObject* _obj);

    static void SetPositionX(engine::Transform& _transform, float x);
    static void SetPositionY(engine::Transform& _transform, float y);
    static void SetPositionZ(engine::Transform& _transform, float z);
    static void SetLocalPositionX(engine::Transform& _transform, float x);
    static void SetLocalPositionY(engine::Transform& _transform, float y);
    static void SetLocalPositionZ(engine::Transform& _transform, float z);
    static void SetLocalScaleX(engine::Transform& _transform, float x);
    static void SetLocalScaleY(engine::Transform& _transform, float y);
    static void SetLocalScaleZ(engine::Transform& _transform, float z);

    // Seconds to travel from the start through every path point at _speed units per second.
    static float GetMoveTime(const engine::Vec3& _startPoint, float _speed, std::span<const engine::Vec3> _path);
    static float GetMoveTime(const engine::Vec3& _startPoint, const engine::Vec3& _endPoint, float _speed);

    // Index of the largest (smallest) value, first on ties; -1 with fewer than 2 entries or
    // when all entries are equal.
    static int GetMaxValue(std::span<const int> values);
    static int GetMaxValue(std::span<const float> values);
    static int GetMaxValue(std::span<const int64_t> values);
    static int GetMinValue(std::span<const int> values);
    static int GetMinValue(std::span<const float> values);
};

}  // namespace game
