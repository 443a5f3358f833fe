#pragma once
// The managers of a program together with its links, and RUN PROJECT and
// STOP PROJECT over them: what the companion runs a project with, and what
// the player's and the editor's windows run it with.

#include "host/host_model.h"
#include "links/conexiones.h"

#include <memory>

namespace veltran {

class TLinkedModel {
public:
    explicit TLinkedModel(std::unique_ptr<THidController> controller,
                          TProgramKind kind = TProgramKind::editor,
                          const TDayClock* clock = nullptr);
    ~TLinkedModel();
    TLinkedModel(const TLinkedModel&) = delete;
    TLinkedModel& operator=(const TLinkedModel&) = delete;

private:
    TCONEXIONES* conexiones_ = nullptr; // made by `host`, which owns it

public:
    THostModel host;
    TCONEXIONES& conexiones;

    // RUN PROJECT: the run, then the running flag that lets failed links retry.
    void run();
    // STOP PROJECT: the running flag goes, then the links and the modules stop.
    void stop();
};

} // namespace veltran
