/*
 * Opens an SDL window with a GL context, pumps its events and shows its frames. open() goes step
 * by step and reports the first failure through the error string; once the Window object exists,
 * its destructor undoes whatever was set up. Whether vsync took hold is settled there once, and
 * swap() uses the answer on each frame to choose between the driver's wait and the pacer's sleep.
 */
#include "engine/platform/window/window.h"

#include <thread>

#include <SDL.h>
#include <epoxy/gl.h>

namespace engine {

namespace {

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// SDL falls back to its display-less drivers when no desktop answers; a
// window there is only wanted when asked for by name (SDL_VIDEODRIVER).
bool fellBackToNoDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0)) return false;
    // SDL_GetHint also reads the environment variable of that name, so a driver chosen either way
    // counts as asked for.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return !asked || SDL_strcasecmp(asked, driver) != 0;
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string& error) {
    if (config.size.x <= 0 || config.size.y <= 0) {
        error =
            "window size must be positive, got " + std::to_string(config.size.x) + "x" + std::to_string(config.size.y);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GetNumVideoDisplays() < 1) {
        error = std::string(kNoDisplayMessage) + " (" + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (fellBackToNoDisplay()) {
        error = std::string(kNoDisplayMessage) + " (no desktop display found)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // From here on the destructor releases the video subsystem, so the failures below just return,
    // while those between SDL_InitSubSystem and this line release it themselves.
    std::unique_ptr<Window> window(new Window());
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       config.size.x, config.size.y, flags);
    if (!window->window_) {
        error = sdlError("cannot create the window");
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = sdlError("cannot create an OpenGL 3.3 core context");
        return nullptr;
    }
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is required, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    // A phone game keeps the screen awake while it runs.
    SDL_DisableScreenSaver();
    // The interval is read back because a driver may accept the call and still not wait; 0 counts
    // as refused.
    window->vsyncActive_ = config.vsync && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() != 0;
    // Switched off outright, so that no driver wait adds to the pacer's sleep.
    if (!window->vsyncActive_) SDL_GL_SetSwapInterval(0);
    window->pacer_.setTargetFrameRate(config.targetFrameRate);
    return window;
}

Window::~Window() {
    // The context goes before its window; either is null when open() failed part way.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_EnableScreenSaver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::pollEvents(const std::function<void(const SDL_Event&)>& callback) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (callback) callback(event);
    }
}

void Window::swap() {
    if (!vsyncActive_) {
        // The sleep comes before the buffers are swapped, so the moment of showing is what gets
        // paced. At 60 frames a second, a second frame finished 10 ms after the first sleeps about
        // 6.7 ms.
        const auto wait = pacer_.frameDone(FramePacer::Clock::now());
        if (wait > FramePacer::Clock::duration::zero()) std::this_thread::sleep_for(wait);
    }
    SDL_GL_SwapWindow(window_);
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::size() const {
    glm::ivec2 size;
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

}  // namespace engine
