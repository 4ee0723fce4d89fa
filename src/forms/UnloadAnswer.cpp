#include "forms/UnloadAnswer.h"

bool TakesUnloadRequest(const UnderWay& underWay) {
  return underWay.unsavedPictures <= 0 && underWay.openQuestions <= 0 && !underWay.deleting;
}
