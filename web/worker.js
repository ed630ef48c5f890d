// The worker's side: runs the core, one request at a time. The page ends this worker
// (terminate) to cancel, so nothing here needs to look for a cancellation.
const coreReady = KestroCore();

self.onmessage = async (event) => {
  const core = await coreReady;
  const { id, kind, texts, view, memoryLimit } = event.data;
  if (memoryLimit) core.ccall('kestro_set_memory_limit', null, ['number'], [memoryLimit]);
  const joined = texts.join('\n');
  let answer;
  if (kind === 'evaluate') answer = core.ccall('kestro_evaluate', 'string', ['string', 'string'], [joined, view]);
  else if (kind === 'svg') answer = core.ccall('kestro_svg', 'string', ['string', 'string'], [joined, view]);
  else if (kind === 'csv') answer = core.ccall('kestro_csv', 'string', ['string'], [joined]);
  self.postMessage({ id, kind, answer });
};
coreReady.then(() => self.postMessage({ kind: 'ready' }));
