#pragma once
// The most heap a piece of code holds at once, counted by the sanitizer allocator's hooks while a
// PicoMemoria lives (the test build; elsewhere `disponible` is false and nothing is counted).
// Blocks freed that were allocated before it lowers the count: the figure is what the code
// allocated on top of what it found, at its highest.
#include <algorithm>
#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer allocator's interface (its header is not always installed).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*reservar)(const volatile void*, std::size_t),
                                              void (*liberar)(const volatile void*));
int __sanitizer_get_ownership(const volatile void* p);
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

namespace vorlan::test {

class PicoMemoria {
public:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool disponible = true;
    PicoMemoria() {
        static const bool instalados = [] {
            __sanitizer_install_malloc_and_free_hooks(&alReservar, &alLiberar);
            return true;
        }();
        (void)instalados;
        actual() = 0;
        pico() = 0;
        activo().store(true);
    }
    ~PicoMemoria() { activo().store(false); }
#else
    static constexpr bool disponible = false;
    PicoMemoria() = default;
#endif
    PicoMemoria(const PicoMemoria&) = delete;
    PicoMemoria& operator=(const PicoMemoria&) = delete;
    // The highest count so far, in bytes.
    std::size_t bytes() const { return static_cast<std::size_t>(std::max<long long>(pico().load(), 0)); }

private:
    static std::atomic<long long>& actual() {
        static std::atomic<long long> a{0};
        return a;
    }
    static std::atomic<long long>& pico() {
        static std::atomic<long long> p{0};
        return p;
    }
    static std::atomic<bool>& activo() {
        static std::atomic<bool> a{false};
        return a;
    }
#if defined(__SANITIZE_ADDRESS__)
    static void alReservar(const volatile void*, std::size_t tam) {
        if (!activo().load(std::memory_order_relaxed)) return;
        const long long ahora = actual().fetch_add(static_cast<long long>(tam)) + static_cast<long long>(tam);
        long long p = pico().load();
        while (ahora > p && !pico().compare_exchange_weak(p, ahora)) {
        }
    }
    static void alLiberar(const volatile void* ptr) {
        if (!ptr || !activo().load(std::memory_order_relaxed)) return;
        if (__sanitizer_get_ownership(ptr)) actual().fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(ptr)));
    }
#endif
};

} // namespace vorlan::test
