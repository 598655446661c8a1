/*
 * Loads SDL2 at run time: LoadSdlApi opens a shared library and fills a table of function pointers
 * by symbol name, while Sdl and SdlLoadError share one load result that is made on first use and
 * kept for the run.
 */
#include "qor/platform/sdl_api.h"

#include <dlfcn.h>

#include <type_traits>

namespace qor {

namespace {

struct LOADED_SDL {
  SDL_API api;
  std::string error;
  bool ok = false;
};

const LOADED_SDL& Loaded() {
  // A function-local static, so the library is opened once, on whichever of Sdl or SdlLoadError is
  // called first.
  static const LOADED_SDL loaded = [] {
    LOADED_SDL result;
    result.ok = LoadSdlApi(SDL_LIBRARY, result.api, result.error);
    return result;
  }();
  return loaded;
}

}  // namespace

bool LoadSdlApi(const char* library, SDL_API& api, std::string& error) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("cannot load ") + library + ": " + (why ? why : "not found");
    return false;
  }
  SDL_API loaded;
  const char* missing = nullptr;
  auto resolve = [&](const char* name, auto& slot) {
    // Once a symbol is missing, later names are skipped, so the error names the first missing one.
    if (missing) return;
    void* symbol = dlsym(handle, name);
    if (!symbol) {
      missing = name;
      return;
    }
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(symbol);
  };
#define QOR_SDL_RESOLVE(name) resolve("SDL_" #name, loaded.name);
  QOR_SDL_FUNCTIONS(QOR_SDL_RESOLVE)
#undef QOR_SDL_RESOLVE
  if (missing) {
    // An SDL2 older than the functions we call: nothing of it is used.
    error = std::string(library) + " has no " + missing + "; SDL 2.0.18 or later is needed";
    dlclose(handle);
    return false;
  }
  // The table is copied out only after every symbol resolved, so a failure leaves `api` untouched.
  api = loaded;
  return true;
}

const SDL_API* Sdl() {
  return Loaded().ok ? &Loaded().api : nullptr;
}

const std::string& SdlLoadError() {
  return Loaded().error;
}

}  // namespace qor
