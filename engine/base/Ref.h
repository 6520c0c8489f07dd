#pragma once
// Reference-counted object base. `create()` functions hand new objects to the
// current release pool; whoever keeps an object retains it.
#include <cstddef>
#include <cstdint>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned referenceCount() const { return m_refCount; }

    // Per-frame hook for objects the scheduler updates (nodes, requests).
    virtual void update(float dt);

    // Live objects across the process; tests check it returns to zero.
    static std::int64_t liveCount();

    // A tag of the object's own, for script bindings that keep a map of live objects.
    unsigned objectId() const { return m_id; }

    // Called from the destructor of every object (the Lua host sets it to forget the address).
    using DestroyHook = void (*)(Ref* object);
    static void setDestroyHook(DestroyHook hook);

protected:
    Ref();

private:
    unsigned m_refCount = 1;
    unsigned m_id;
};

// Retains a pointer for the lifetime of a holder; for members that keep engine objects.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : m_p(p) {
        if (m_p) m_p->retain();
    }  // NOLINT(google-explicit-constructor)
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    RefPtr(RefPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~RefPtr() {
        if (m_p) m_p->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        T* t = m_p;
        m_p = o.m_p;
        o.m_p = t;
        return *this;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset(T* p = nullptr) { *this = RefPtr(p); }

private:
    T* m_p = nullptr;
};

}  // namespace eng
