#pragma once

namespace game {

// One lazily created instance of T for the whole run. T derives from
// Singleton<T> and keeps its parameterless constructor protected.
template <class T>
class Singleton {
public:
    static T& Instance() {
        // A derived class may reach T's protected constructor.
        struct Made : T {};
        static Made _instance;
        return _instance;
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    ~Singleton() = default;
};

}  // namespace game
