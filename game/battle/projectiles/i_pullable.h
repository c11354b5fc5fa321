#pragma once
namespace game {

// A pooled object that returns itself to the pool it came from.
class IPullable {
public:
    virtual ~IPullable() = default;
    virtual void PullObjectToPool() = 0;
};

}  // namespace game
