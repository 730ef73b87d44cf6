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
//   object <id> AnimatorController:
//     set parameter <name> float|int|bool|trigger <default>;
//     set stateMachine (starts one); set state <name> <clip index> [<speed>]
//     (a one-leaf tree playing that clip of the controller's list);
//     set transition <from name|any> <to name> <duration> [<exit time>];
//     set condition <mode> <parameter name> <threshold> (on the last
//     transition); set layer <state machine> <weight> [<additive 0|1>];
//     ref clip <id> (appends to the clip list)
//   object <id> Avatar: set node <name> <parent index|-1> (parents first);
//     set humanBone <bone 0..23> <node>; set leftHand, rightHand
//     <finger bone 0..14> <node>; set rootMotionBone <node|-1>
//     (a human uses the avatar skeleton as its own, node for node)
//   object <id> Animator: ref avatar <id>; ref controller <id>;
//     set cullingMode, updateMode <int>
//   object <id> Animation: ref clip <id> (the first also the default clip);
//     set cullingType, wrapMode <int>; set playAutomatically,
//     animatePhysics 0|1
//   object <id> AnimatorOverrideController: ref controller <id> (the one it
//     overrides); ref original <clip id> (starts a pair); ref override
//     <clip id> (the last pair's replacement)
//   set storedVersion <type name> <version> (controllers, avatars and both
//     components; with type trees): that type is stored as that older
//     version, without what the version lacked (an avatar of version 1 no
//     root-motion part, of version 2 or older no reverse node map)
#pragma once

void RegisterAnimationDescriptionSetters();
