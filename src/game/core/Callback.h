#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <type_traits>

#include "engine/core/Object.h"

// A listener of the event bus: an owner object and one of its member operations, or a free
// function. Two callbacks are equal when owner and operation are the same, so a subscriber can
// build a fresh value to unsubscribe with.
template <class... Args>
class Callback {
public:
    template <class Owner>
    Callback(Owner* owner, void (Owner::*operation)(Args...))
        : owner_(owner), operationType_(typeid(operation)), call_([owner, operation](Args... args) {
              (owner->*operation)(args...);
          }) {
        static_assert(sizeof(operation) <= sizeof(operationBytes_));
        std::memcpy(operationBytes_.data(), &operation, sizeof(operation));
        if constexpr (std::is_base_of_v<engine::Object, Owner>) ownerLife_ = owner->lifeToken();
    }

    template <class Owner>
    Callback(const Owner* owner, void (Owner::*operation)(Args...) const)
        : owner_(owner), operationType_(typeid(operation)), call_([owner, operation](Args... args) {
              (owner->*operation)(args...);
          }) {
        static_assert(sizeof(operation) <= sizeof(operationBytes_));
        std::memcpy(operationBytes_.data(), &operation, sizeof(operation));
        if constexpr (std::is_base_of_v<engine::Object, Owner>) ownerLife_ = owner->lifeToken();
    }

    explicit Callback(void (*function)(Args...))
        : operationType_(typeid(function)), call_(function) {
        std::memcpy(operationBytes_.data(), &function, sizeof(function));
    }

    bool operator==(const Callback& other) const {
        return owner_ == other.owner_ && operationType_ == other.operationType_ &&
               operationBytes_ == other.operationBytes_;
    }

    // An engine object that was destroyed without unsubscribing is skipped rather than called.
    bool OwnerGone() const { return ownerLife_ && !ownerLife_->alive; }

    void operator()(Args... args) const { call_(args...); }

private:
    const void* owner_ = nullptr;
    std::type_index operationType_;
    std::array<unsigned char, 2 * sizeof(void*)> operationBytes_{};
    std::shared_ptr<engine::LifeToken> ownerLife_;
    std::function<void(Args...)> call_;
};
