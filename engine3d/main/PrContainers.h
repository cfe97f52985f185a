#pragma once
// Engine containers whose growth and order are visible to the rest of the
// engine: the array with holes (child arrays, stream object tables) and the
// chained string map (name registries whose iteration order reaches files).
// Elsewhere the engine uses the standard containers.

#include <cstdint>
#include <forward_list>
#include <string>
#include <utility>
#include <vector>

// Growable array in which a null element is an empty slot. Elements never move
// on removal, so an index stays valid. T is a raw pointer or a PrPointer; an
// array of PrPointer holds one reference per element.
template <class T>
class PrTArray {
public:
    explicit PrTArray(uint32_t initialSize = 0, uint32_t growBy = 1)
        : m_kItems(initialSize), m_uiGrowBy(growBy ? growBy : 1) {}

    uint32_t GetAllocatedSize() const { return static_cast<uint32_t>(m_kItems.size()); }
    uint32_t GetSize() const { return m_uiUsed; }
    uint32_t GetEffectiveSize() const { return m_uiFilled; }
    uint32_t GetGrowBy() const { return m_uiGrowBy; }
    // A growth step of 0 would make an append into a full array store nothing;
    // it is taken as 1.
    void SetGrowBy(uint32_t growBy) { m_uiGrowBy = growBy ? growBy : 1; }

    // The element, or null at or above the used size.
    T GetAt(uint32_t index) const { return index < m_uiUsed ? m_kItems[index] : T(); }

    // Ignored at or above the allocated size.
    void SetAt(uint32_t index, T item) {
        if (index >= m_kItems.size()) return;
        const bool isNull = item == nullptr;
        if (index >= m_uiUsed) {
            m_uiUsed = index + 1;
            if (!isNull) ++m_uiFilled;
        } else {
            const bool wasNull = m_kItems[index] == nullptr;
            if (wasNull && !isNull) ++m_uiFilled;
            else if (!wasNull && isNull) --m_uiFilled;
        }
        m_kItems[index] = std::move(item);
    }

    uint32_t SetAtGrow(uint32_t index, T item) {
        if (index >= m_kItems.size()) Reallocate(index + m_uiGrowBy);
        SetAt(index, std::move(item));
        return index;
    }

    // Stores at the used size, first growing by the growth step when full;
    // returns the index.
    uint32_t Append(T item) {
        const uint32_t index = m_uiUsed;
        if (m_uiUsed >= m_kItems.size()) Reallocate(m_uiUsed + m_uiGrowBy);
        SetAt(index, std::move(item));
        return index;
    }

    // Fills the lowest empty slot, or appends; -1 for a null item.
    int FillFirstHole(T item) {
        if (item == nullptr) return -1;
        for (uint32_t i = 0; i < m_uiUsed; ++i) {
            if (m_kItems[i] == nullptr) {
                m_kItems[i] = std::move(item);
                ++m_uiFilled;
                return static_cast<int>(i);
            }
        }
        return static_cast<int>(Append(std::move(item)));
    }

    // Empties a slot and returns what it held; the used size shrinks only when
    // the last used slot is removed.
    T ClearAt(uint32_t index) {
        if (index >= m_uiUsed) return T();
        T old = std::move(m_kItems[index]);
        m_kItems[index] = T();
        if (old != nullptr) --m_uiFilled;
        if (index + 1 == m_uiUsed) --m_uiUsed;
        return old;
    }

    void RemoveAll() { RemoveAllFrom(0); }

    // Empties the slots from the index on; the used size drops to the index.
    void RemoveAllFrom(uint32_t index) {
        for (uint32_t i = index; i < m_uiUsed; ++i) {
            if (m_kItems[i] != nullptr) --m_uiFilled;
            m_kItems[i] = T();
        }
        if (index < m_uiUsed) m_uiUsed = index;
    }

    // Reallocates to n slots; slots from n up are dropped.
    void Reallocate(uint32_t n) {
        if (n == m_kItems.size()) return;
        RemoveAllFrom(n);
        m_kItems.resize(n);
        m_kItems.shrink_to_fit();
    }

    // Older names of the operations above.
    uint32_t Add(T item) { return Append(std::move(item)); }
    int AddFirstEmpty(T item) { return FillFirstHole(std::move(item)); }
    T RemoveAt(uint32_t index) { return ClearAt(index); }
    void SetSize(uint32_t n) { Reallocate(n); }

private:
    std::vector<T> m_kItems;
    uint32_t m_uiUsed = 0;
    uint32_t m_uiFilled = 0;
    uint32_t m_uiGrowBy = 1;
};

// String hash of the engine's maps: h = 33 h + c over the bytes taken as signed.
inline uint32_t PrStringHash(const char* text) {
    uint32_t h = 0;
    for (const char* p = text; *p; ++p) h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    return h;
}

// Chained string-keyed map with a fixed bucket count. Keys are copied and
// compared byte-wise. Iteration visits the buckets in index order and, inside
// a bucket, the most recently inserted key first.
template <class V>
class PrTStringPointerMap {
    using Chain = std::forward_list<std::pair<std::string, V>>;

public:
    explicit PrTStringPointerMap(uint32_t buckets = 37) : m_kBuckets(buckets ? buckets : 1) {}

    uint32_t GetCount() const { return m_uiCount; }
    uint32_t GetBucketCount() const { return static_cast<uint32_t>(m_kBuckets.size()); }
    uint32_t BucketOf(const std::string& key) const { return PrStringHash(key.c_str()) % GetBucketCount(); }

    void SetAt(const std::string& key, V value) {
        auto& bucket = m_kBuckets[BucketOf(key)];
        for (auto& item : bucket) {
            if (item.first == key) {
                item.second = std::move(value);
                return;
            }
        }
        bucket.emplace_front(key, std::move(value));
        ++m_uiCount;
    }

    bool GetAt(const std::string& key, V& out) const {
        for (const auto& item : m_kBuckets[BucketOf(key)]) {
            if (item.first == key) {
                out = item.second;
                return true;
            }
        }
        return false;
    }

    bool Erase(const std::string& key) {
        auto& bucket = m_kBuckets[BucketOf(key)];
        auto prev = bucket.before_begin();
        for (auto it = bucket.begin(); it != bucket.end(); prev = it, ++it) {
            if (it->first == key) {
                bucket.erase_after(prev);
                --m_uiCount;
                return true;
            }
        }
        return false;
    }

    void RemoveAll() {
        for (auto& bucket : m_kBuckets) bucket.clear();
        m_uiCount = 0;
    }

    // Iteration: a position names one entry; GetNext hands out its key and
    // value and moves to the next entry of the same chain, or to the head of
    // the next non-empty bucket, or to the end (a false position).
    class Position {
    public:
        explicit operator bool() const { return m_bValid; }

    private:
        friend class PrTStringPointerMap;
        uint32_t m_uiBucket = 0;
        typename Chain::const_iterator m_kIt{};
        bool m_bValid = false;
    };

    Position FirstPosition() const { return HeadFrom(0); }

    void GetNext(Position& pos, std::string& key, V& value) const {
        if (!pos) return;
        key = pos.m_kIt->first;
        value = pos.m_kIt->second;
        if (++pos.m_kIt != m_kBuckets[pos.m_uiBucket].end()) return;
        pos = HeadFrom(BucketOf(key) + 1);
    }

    // Calls fn(key, value) in iteration order.
    template <class F>
    void ForEach(F&& fn) const {
        for (const auto& bucket : m_kBuckets)
            for (const auto& item : bucket) fn(item.first, item.second);
    }

private:
    Position HeadFrom(uint32_t bucket) const {
        Position pos;
        for (; bucket < m_kBuckets.size(); ++bucket) {
            if (!m_kBuckets[bucket].empty()) {
                pos.m_uiBucket = bucket;
                pos.m_kIt = m_kBuckets[bucket].begin();
                pos.m_bValid = true;
                break;
            }
        }
        return pos;
    }

    std::vector<Chain> m_kBuckets;
    uint32_t m_uiCount = 0;
};
