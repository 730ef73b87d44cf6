// Description setters for animation clips:
//   object <id> AnimationClip: set sampleRate <float>; set wrapMode <int>;
//     set legacy, compressed 0|1;
//     set rotationKey <path> <time> <x> <y> <z> <w>;
//     set positionKey, scaleKey <path> <time> <x> <y> <z>;
//     set floatKey <class id> <attribute> <time> <value> (on the root);
//     set objectKey <class id> <attribute> <time> (a key of no object);
//     set event <time> <function> [<text argument>];
//   and its muscle clip, rebuilt in the clip's blob after each line:
//     set streamedCurves <count>; set streamedKey <time> <curve> <c0> <c1> <c2> <c3>
//     (a key of the frame at that time: a later time starts a frame);
//     set dense <curves> <sample rate> <value...> (frame by frame);
//     set constant <value>; set channel <row 0..133> <curve>;
//     set stopTime <float>; set loopTime 0|1
// Keys of a curve are given in time order.
#pragma once

void RegisterAnimationDescriptionSetters();
