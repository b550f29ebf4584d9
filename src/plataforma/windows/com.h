// The little COM plumbing that the WebView2 layer needs and MinGW-w64 has no WRL for: an owning
// pointer, and handler objects of ours around a callable.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <utility>

namespace norva::windows {

// Holds one reference; releases it when it goes.
template <class T>
class com_ptr {
 public:
  com_ptr() = default;
  // Takes over a reference that the caller already holds (a new object, an out parameter).
  static com_ptr tomar(T* ponteiro) {
    com_ptr p;
    p.ponteiro_ = ponteiro;
    return p;
  }
  // Adds a reference of its own.
  static com_ptr copiar(T* ponteiro) {
    if (ponteiro != nullptr) {
      ponteiro->AddRef();
    }
    return tomar(ponteiro);
  }
  com_ptr(const com_ptr& outro) : ponteiro_(outro.ponteiro_) {
    if (ponteiro_ != nullptr) {
      ponteiro_->AddRef();
    }
  }
  com_ptr(com_ptr&& outro) noexcept : ponteiro_(std::exchange(outro.ponteiro_, nullptr)) {}
  com_ptr& operator=(com_ptr outro) noexcept {
    std::swap(ponteiro_, outro.ponteiro_);
    return *this;
  }
  ~com_ptr() { liberar(); }

  void liberar() {
    if (T* p = std::exchange(ponteiro_, nullptr); p != nullptr) {
      p->Release();
    }
  }
  // For an out parameter: what it held is released first.
  T** receber() {
    liberar();
    return &ponteiro_;
  }
  [[nodiscard]] T* get() const { return ponteiro_; }
  T* operator->() const { return ponteiro_; }
  explicit operator bool() const { return ponteiro_ != nullptr; }

  // Another interface of the same object, or an empty pointer.
  template <class U>
  [[nodiscard]] com_ptr<U> como(const IID& iid) const {
    com_ptr<U> outro;
    if (ponteiro_ != nullptr) {
      ponteiro_->QueryInterface(iid, reinterpret_cast<void**>(outro.receber()));
    }
    return outro;
  }

 private:
  T* ponteiro_ = nullptr;
};

// COM interfaces have no destructor: an object goes through Release alone, and ours delete
// themselves through their own virtual one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The reference count and IUnknown of an object of ours that implements `I` alone.
template <class I, const IID& iid>
class objeto_com : public I {
 public:
  objeto_com() = default;
  objeto_com(const objeto_com&) = delete;
  objeto_com& operator=(const objeto_com&) = delete;
  virtual ~objeto_com() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID pedido, void** saida) override {
    if (saida == nullptr) {
      return E_POINTER;
    }
    if (IsEqualIID(pedido, iid) || IsEqualIID(pedido, IID_IUnknown)) {
      *saida = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *saida = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++referencias_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG restantes = --referencias_;
    if (restantes == 0) {
      delete this;  // NOLINT(cppcoreguidelines-owning-memory): the last reference owned it
    }
    return restantes;
  }

 private:
  std::atomic<ULONG> referencias_{1};
};

template <class I, const IID& iid, class Metodo = decltype(&I::Invoke)>
class manipulador;

// A handler interface of WebView2 (one Invoke) around a callable with Invoke's parameters. No
// exception leaves it: the runtime would be told E_FAIL and nothing else happens.
template <class I, const IID& iid, class C, class... A>
class manipulador<I, iid, HRESULT (STDMETHODCALLTYPE C::*)(A...)> final
    : public objeto_com<I, iid> {
 public:
  explicit manipulador(std::function<HRESULT(A...)> funcao) : funcao_(std::move(funcao)) {}
  HRESULT STDMETHODCALLTYPE Invoke(A... argumentos) override {
    try {
      return funcao_(argumentos...);
    } catch (...) {
      return E_FAIL;
    }
  }

 private:
  std::function<HRESULT(A...)> funcao_;
};

#pragma GCC diagnostic pop

// A new handler with its one reference in the pointer.
template <class I, const IID& iid, class F>
com_ptr<I> manipular(F funcao) {
  return com_ptr<I>::tomar(new manipulador<I, iid>(std::move(funcao)));  // NOLINT: COM owns it
}

}  // namespace norva::windows
