#pragma once
// Scope guards: built on the stack over a variable of the scope, they act
// when the scope ends, on every way out.
//
//   Sdk::CDataTree* pTree = Load(...);
//   Sdk::CScopeDeletePointerRef<Sdk::CDataTree> guard(pTree);
//   ...                 // pTree is deleted (and set to null) at scope end,
//   pTree = nullptr;    // unless the object was handed on.

#include <memory>
#include <type_traits>

namespace Sdk {

// Base of every guard; the destructor does the work.
class CScopeVirtual {
public:
    CScopeVirtual() = default;
    virtual ~CScopeVirtual() = default;
    CScopeVirtual(const CScopeVirtual&) = delete;
    CScopeVirtual& operator=(const CScopeVirtual&) = delete;
};

// Deletes one object through its own class's destructor.
struct CScopeDeleterDefault {
    template <class T>
    void operator()(T* object) const {
        static_assert(sizeof(T) > 0, "cannot delete an incomplete type");
        delete object;
    }
};

// Frees an array made with new[].
struct CScopeArrayDeleterDefault {
    template <class T>
    void operator()(T* array) const {
        static_assert(sizeof(T) > 0, "cannot delete an incomplete type");
        delete[] array;
    }
};

// Over a pointer variable: at scope end, when the variable still holds an
// object, the object is deleted and the variable set to null; a variable that
// is null by then is left alone.
template <class T, class Deleter = CScopeDeleterDefault>
class CScopeDeletePointerRef : public CScopeVirtual {
public:
    explicit CScopeDeletePointerRef(T*& pointer) : m_pPointer(&pointer) {}
    ~CScopeDeletePointerRef() override {
        if (*m_pPointer) {
            T* object = *m_pPointer;
            *m_pPointer = nullptr;
            Deleter()(object);
        }
    }

private:
    T** m_pPointer;
};

// The class-neutral form: takes a pointer variable of any class and keeps a
// guard typed for that class.
template <class Deleter>
class CScopeDeletePointerRef<void, Deleter> : public CScopeVirtual {
public:
    template <class T>
    explicit CScopeDeletePointerRef(T*& pointer)
        : m_pTyped(std::make_unique<CScopeDeletePointerRef<T, Deleter>>(pointer)) {}

private:
    std::unique_ptr<CScopeVirtual> m_pTyped;
};

// Over an array pointer variable: at scope end the array is freed and the
// variable set to null.
template <class T, class Deleter = CScopeArrayDeleterDefault>
using CScopeDeleteArrayRef = CScopeDeletePointerRef<T, Deleter>;

// Over a bool variable: at scope end the variable is negated (a flag set on
// entry is cleared again on every way out).
template <class T>
class CScopeNot : public CScopeVirtual {
    static_assert(std::is_same_v<T, bool>, "CScopeNot works on bool variables");

public:
    explicit CScopeNot(T& value) : m_pValue(&value) {}
    ~CScopeNot() override { *m_pValue = !*m_pValue; }

private:
    T* m_pValue;
};

} // namespace Sdk
