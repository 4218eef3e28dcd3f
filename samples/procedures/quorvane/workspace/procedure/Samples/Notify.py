import pylib_init
def QVMain(text:str='done'):
    '''
    <qvroot>
      <inputs>
        <input name="text" desc="The text to write" />
      </inputs>
      <info>
        <description>Writes one line to the run log's summary.</description>
        <creator>Mapdesk</creator>
        <tag>sample</tag>
      </info>
    </qvroot>
    '''
    WriteSumLog(text)
