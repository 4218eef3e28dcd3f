// Event ids and codes that the procedure engine publishes on the event
// dispatcher. Subscribers (the studio, the run task) compare against these.
#pragma once

namespace taskcore {

// Procedure-file event: save and save as, rename, remove.
constexpr int kEventProcedureFile = 276;
// Catalog rename.
constexpr int kEventCatalogRename = 283;
// Sub-catalog creation and deletion.
constexpr int kEventSubCatalog = 1303;
// Procedure deletion as the studio announces it; vetoed while a run is active.
constexpr int kEventProcedureDelete = 1302;
// Run task events (decorators added and removed, run begin and end).
constexpr int kEventRunTask = 1304;
// Runner begin and end.
constexpr int kEventRunner = 284;

constexpr int kCodeSave = 164;
constexpr int kCodeRename = 167;
constexpr int kCodeRemove = 83;
constexpr int kCodeCreate = 80;
constexpr int kCodeDecoratorRemoved = 81;
constexpr int kCodeAllRemoved = 85;
constexpr int kCodeRunBegin = 279;
constexpr int kCodeRunEnd = 280;
constexpr int kCodeRunnerBegin = 276;
constexpr int kCodeRunnerEnd = 278;

} // namespace taskcore
