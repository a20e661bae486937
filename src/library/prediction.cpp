#include "library/prediction.h"

#include "library/association.h"
#include "layout/layout.h"
#include "layout/roles.h"

namespace ziziz::library {
namespace {

struct PredictionState {
  bool on = false;
};

PredictionState& StateOf(Panel& panel) { return panel.Get<PredictionState>(); }

}  // namespace

void SetPrediction(Panel& panel, bool on) { StateOf(panel).on = on; }
bool PredictionOn(Panel& panel) { return StateOf(panel).on; }

std::vector<GridRow> PhraseGridRows(Panel& panel) {
  std::vector<GridRow> rows;
  if (!Phrases(panel)) return rows;
  PhraseQuery& query = Phrases(panel)->query2;
  for (int row = 0; row < query.RowCount(); ++row) rows.push_back({query.RowText(row), false});
  return rows;
}

int PhraseGridVisibleRows() { return 11; }

std::string PredictionContext(Panel&) { return {}; }
std::string LoadPrediction(Panel&) { return {}; }
void SaveLearntTick(Panel&) {}
void ClearLearning(Panel&) {}
void RegisterPredictionHandlers(HandlerTable&) {}

}  // namespace ziziz::library
