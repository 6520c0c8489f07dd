#pragma once
// A machine's timed ticket-collection event. Times are server seconds.
class CollectionInfo {
public:
    int beginTime = 0;
    int currentTime = 0;
    int endTime = 0;
    bool isBegin = false;
    bool isFinished = false;
    bool isTimeOver = false;
    bool canUseGem = false;
    int ticket = 0;
    int count = 0;
    int max = 0;
    int price = 0;
    int extraTime = 0;
    int totalTime = 0;
};
